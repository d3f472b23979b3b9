#include "shell/mappage/MapPageView.h"

#include "shell/mappage/MapWebPage.h"

#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineView>

CMapPageView::CMapPageView(QObject* external, const QString& programAgent, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_webView = new QWebEngineView(this);
    layout->addWidget(m_webView);
    m_channel = std::make_unique<QWebChannel>();
    m_channel->registerObject(QStringLiteral("external"), external);
    // A profile without a storage name is off the record.
    m_profile = std::make_unique<QWebEngineProfile>();
    CMapWebPage::ConfigureProfile(*m_profile, programAgent);
    m_page = std::make_unique<CMapWebPage>(m_profile.get());
    m_page->setWebChannel(m_channel.get());
    m_webView->setPage(m_page.get());
    m_page->load(CMapWebPage::PageUrl());
}

CMapPageView::~CMapPageView()
{
    // The web view would outlive this body as a child widget: it goes first,
    // then the page, and the page before its profile.
    delete m_webView;
    m_webView = nullptr;
    m_page.reset();
    m_channel.reset();
    m_profile.reset();
}
