#pragma once

// Attaches every window and dialog of the program to its registration point
// (the template table's factories, the settings editors, the pooled and QMED
// dialog runners, the site picker). The program calls it once at start;
// anything that must see the program's windows as the user does (the layout
// check) calls the same.

void RegisterProgramWindows();
