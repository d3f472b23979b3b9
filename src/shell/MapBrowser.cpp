/*
 * Hosts the station-search map. The constructor takes the page module, and when the module is
 * missing or its engine cannot start, it shows the reason in a centred label instead. The initial
 * update registers the view with the document and makes the script handler once; with a module, it
 * also adds the module's map widget built over that handler.
 */
#include "shell/MapBrowser.h"

#include "controls/FrmTarnelBase.h"
#include "project/DocTarnelQOV.h"
#include "project/ProgramVersion.h"
#include "shell/DocTemplates.h"
#include "shell/MapPageModuleLoader.h"
#include "shell/MapScriptHandler.h"
#include "shell/mappage/IMapPageModule.h"

#include <QLabel>
#include <QVBoxLayout>

#include <fmt/format.h>

CMapBrowser::CMapBrowser(QWidget* parent) : CTarnelView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without its module, or where the engine would end the whole program
    // (it cannot start), the view says why and makes no page.
    QString problem;
    m_module = GetMapPageModule(problem);
    if (m_module)
        problem = m_module->EngineStartProblem();
    if (problem.isEmpty())
        return;
    // Dropping the module keeps OnInitialUpdate from creating a map widget.
    m_module = nullptr;
    m_problem = new QLabel(problem, this);
    m_problem->setObjectName(QStringLiteral("engineProblem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setAlignment(Qt::AlignCenter);
    m_problem->setWordWrap(true);
    m_problem->setMargin(20);
    layout->addWidget(m_problem);
}

CMapBrowser::~CMapBrowser()
{
    // The map widget publishes the handler: it goes first.
    delete m_mapView;
    m_mapView = nullptr;
    m_handler.reset();
}

void CMapBrowser::OnInitialUpdate()
{
    CTarnelView::OnInitialUpdate();
    if (CDocTarnelQOV* document = GetDocument())
        document->SetMapBrowser(this);
    // A second initial update only repeats the document link, since the handler already exists.
    if (m_handler)
        return;
    m_handler = std::make_unique<CMapScriptHandler>();
    if (!m_module)
        return;
    m_mapView = m_module->CreateMapView(m_handler.get(), ProgramAgent(), this);
    layout()->addWidget(m_mapView);
}

QString CMapBrowser::ProgramAgent()
{
    const CFileVersionNumbers version = GetFileVersionNumbers();
    // Version numbers 2, 1 and 0 give " TARNEL/2.1.0", leading space included.
    return QString::fromStdString(fmt::format(" TARNEL/{}.{}.{}", version.major, version.minor, version.third));
}

void RegisterMapBrowserTemplate()
{
    RegisterDocTemplateFactory("CMapBrowser", "CFrmTarnelBase", MakeFrameFactory<CFrmTarnelBase, CMapBrowser>());
}
