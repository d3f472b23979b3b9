#pragma once

// Shared pieces of the settings-editor tests: a project document whose host
// runs the registered editors (as the main window does), a view that records
// the hints, and helpers that drive the live dialogs.

#include "project/DocTarnelQOV.h"
#include "project/IDocView.h"
#include "project/IHost.h"
#include "qtsupport/UiHooksTestScope.h"
#include "shell/DistributionMethodMask.h"
#include "shell/SettingsEditors.h"
#include "siteui/SiteSettingsEditors.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>

#include <memory>
#include <vector>

namespace siteui_test
{

// Answers the settings editors through the registered runners.
class CEditorHost : public CIHost
{
public:
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest&) override { return {}; }
    CExtString GetLastSaveDirectory() const override { return {}; }
    void SetLastSaveDirectory(const CExtString&) override {}
    HostDialogResult RunSettingsEditor(HostSettingsEditor editor, CDocTarnelQOV& document,
                                       CPoolingGroup* group) override
    {
        return RunRegisteredSettingsEditor(editor, document, group, nullptr);
    }
};

struct CHintRecord
{
    unsigned hint;
    CObject* object;
};

class CHintView : public CIDocView
{
public:
    void OnUpdate(CIDocView*, unsigned hint, CObject* object) override { hints.push_back({hint, object}); }
    std::vector<CHintRecord> hints;
};

// A project with one current station, the editors registered and the
// method table filled, as the program has them.
class SiteDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FillDistributionMethodMask();
        RegisterSiteSettingsEditors();
        m_doc.SetHost(&m_host);
        m_doc.AddView(&m_view);
        auto station = std::make_unique<CStation>();
        m_station = station.get();
        m_doc.AddStation(station, false);
        m_doc.SetCurrentStation(m_station);
    }
    void TearDown() override { m_doc.RemoveView(&m_view); }

    CEditorHost m_host;
    CHintView m_view;
    CDocTarnelQOV m_doc;
    CStation* m_station = nullptr;
    tarnel_test::CUiHooksTestScope m_ui;
};

template <class T>
T& Child(QWidget& parent, const char* id)
{
    T* child = parent.findChild<T*>(QString::fromUtf8(id));
    if (child == nullptr)
        throw std::runtime_error(std::string("no control ") + id);
    return *child;
}

inline void Click(QWidget& dialog, const char* id)
{
    Child<QAbstractButton>(dialog, id).click();
}

// The texts of a list's entries.
inline QStringList Texts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// Selects exactly the entries with these texts.
inline void SelectTexts(QListWidget& list, const QStringList& texts)
{
    list.clearSelection();
    for (int row = 0; row < list.count(); ++row)
        if (texts.contains(list.item(row)->text()))
            list.item(row)->setSelected(true);
}

inline void SelectText(QListWidget& list, const QString& text)
{
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text() == text)
            list.setCurrentRow(row);
}

}  // namespace siteui_test
