#pragma once

// The pairs of child frame and view that the program can open on the project
// document, one row each, in a fixed order. A view is found or created
// through its row; the area that builds a row's frame and view classes
// attaches the row's factory with RegisterDocTemplateFactory, so that the
// shell needs none of the later areas. Rows marked unused are never asked
// for; they exist so that their classes are creatable once built.

#include <functional>
#include <string_view>
#include <vector>

class CDocTarnelQOV;
class QWidget;

// Makes a new child frame with its view for the document; the main window
// puts it into its MDI area. Null when creation failed.
using DocFrameFactory = std::function<QWidget*(CDocTarnelQOV& document)>;

struct CDocTemplate
{
    int row = 0;  // 1 to 27
    std::string_view frameClass;
    std::string_view viewClass;
    bool used = false;
    DocFrameFactory factory;
};

// The 27 rows in order.
std::vector<CDocTemplate>& GetDocTemplates();

// The row whose view and frame classes are exactly the given ones; null when
// there is none.
CDocTemplate* FindDocTemplateRow(std::string_view viewClass, std::string_view frameClass);

// Attaches the factory to the row of (view, frame); false when there is no
// such row.
bool RegisterDocTemplateFactory(std::string_view viewClass, std::string_view frameClass, DocFrameFactory factory);
