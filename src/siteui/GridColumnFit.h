#pragma once

// Column widths of the result views' read-only grids: a column is made as
// wide as its widest text (header included), measured in the grid's font
// without the blanks that pad the texts, and never narrower than the given
// width in characters.

class CSpreadGrid;

void FitGridColumnToTexts(CSpreadGrid& grid, int column, double minimumCharacters);
