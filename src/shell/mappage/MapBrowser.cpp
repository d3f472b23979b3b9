#include "shell/mappage/MapBrowser.h"

#include "controls/FrmTarnelBase.h"
#include "project/DocTarnelQOV.h"
#include "shell/DocTemplates.h"
#include "shell/MapScriptHandler.h"
#include "shell/mappage/MapWebPage.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineView>

CMapBrowser::CMapBrowser(QWidget* parent) : CTarnelView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The engine would end the whole program where it cannot start: the
    // view then says why and creates no web view or page.
    const QString problem = CMapWebPage::EngineStartProblem();
    if (!problem.isEmpty())
    {
        m_problem = new QLabel(problem, this);
        m_problem->setObjectName(QStringLiteral("engineProblem"));
        m_problem->setAlignment(Qt::AlignCenter);
        m_problem->setWordWrap(true);
        m_problem->setMargin(20);
        layout->addWidget(m_problem);
        return;
    }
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
    if (m_handler)
        return;
    m_handler = std::make_unique<CMapScriptHandler>();
    m_channel = std::make_unique<QWebChannel>();
    m_channel->registerObject(QStringLiteral("external"), m_handler.get());
    if (!m_webView)
        return;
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
