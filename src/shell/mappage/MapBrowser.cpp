#include "shell/mappage/MapBrowser.h"

#include "controls/FrmTarnelBase.h"
#include "project/DocTarnelQOV.h"
#include "shell/DocTemplates.h"
#include "shell/MapScriptHandler.h"
#include "shell/mappage/MapWebPage.h"

#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineView>

CMapBrowser::CMapBrowser(QWidget* parent) : CTarnelView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_webView = new QWebEngineView(this);
    layout->addWidget(m_webView);
}

CMapBrowser::~CMapBrowser()
{
    // The web view would outlive this body as a child widget: it goes first,
    // then the page, and the page before its profile.
    delete m_webView;
    m_webView = nullptr;
    m_page.reset();
    m_channel.reset();
    m_handler.reset();
    m_profile.reset();
}

void CMapBrowser::OnInitialUpdate()
{
    CTarnelView::OnInitialUpdate();
    if (CDocTarnelQOV* document = GetDocument())
        document->SetMapBrowser(this);
    if (m_page)
        return;
    m_handler = std::make_unique<CMapScriptHandler>();
    m_channel = std::make_unique<QWebChannel>();
    m_channel->registerObject(QStringLiteral("external"), m_handler.get());
    // A profile without a storage name is off the record.
    m_profile = std::make_unique<QWebEngineProfile>();
    CMapWebPage::ConfigureProfile(*m_profile);
    m_page = std::make_unique<CMapWebPage>(m_profile.get());
    m_page->setWebChannel(m_channel.get());
    m_webView->setPage(m_page.get());
    m_page->load(CMapWebPage::PageUrl());
}

void RegisterMapBrowserTemplate()
{
    RegisterDocTemplateFactory("CMapBrowser", "CFrmTarnelBase", MakeFrameFactory<CFrmTarnelBase, CMapBrowser>());
}
