#pragma once
// How the screens hand over to one another: a list screen closes and its detail screen
// opens after it, a detail screen brings its list back once it has gone. The other screen opens
// only after the close is over, so that the close (which puts the screen toolbars away) leaves
// the new screen's toolbar shown.
class IScreenFrame;
class CScreenView;

// Closes the view's screen, then runs the command that opens the other one.
void CloseAndOpen(CScreenView& view, int command);
// From a screen going away: opens the screen once the close is over (nothing while the program
// closes).
void ReopenAfterClose(IScreenFrame& frame, int screen);
