#pragma once
// The program's own icon, drawn rather than read from a file: a timetable sheet (a header row and a
// period column over a grid of cells, some of them filled) on a rounded blue tile. Every window of
// the program shows it, the screens' child windows included.
#include <QIcon>

QIcon ProgramIcon();
