#include "charts/PoolingGroupCharts.h"

CPoolingGroupCharts::CPoolingGroupCharts(CDocTarnelQOV* document, CPoolingGroup* group)
    : m_document(document), m_group(group)
{
}
