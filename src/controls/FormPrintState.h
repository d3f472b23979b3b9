#pragma once

// What a printing form view keeps between its pages: where the page being
// printed begins in the running position of the whole print-out, the lowest
// position rows may use on the page, and where each following page begins.

#include <vector>

struct CFormPrintState
{
    int pageStart = 0;   // running position at which the current page begins
    int pageBottom = 0;  // lowest page position rows may use
    // By page number (the job's current page): the running position at which
    // the next page begins. Grown as pages are printed.
    std::vector<int> nextPageStarts;

    // Stores the start of the page after the page; grows the table as needed.
    void SetNextPageStart(int page, int position);
};
