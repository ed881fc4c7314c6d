#pragma once
// What kelmor-cli writes to its terminal is plain text. A name the user gives, or a text read from a
// file, may hold control characters that a terminal acts on (ESC [ 2 J clears the screen,
// ESC ] 0 ; ... BEL sets the window's title, BEL rings); echoed in a message, they would act
// instead of being seen. Every byte the program writes to standard output and standard error
// passes through one filter, which shows such a character as its code (U+001B); only the line
// break, the tab and the carriage return that the program's own lines, tables and progress are
// made of pass as they are (a carriage return before a line break or beginning a write; one inside
// a text is a name's, and is shown as its code).
#include <string>
#include <string_view>

namespace cli {

// text (UTF-8) with each C0 control character but those in kept, DEL and each C1 control character
// (U+0080 to U+009F) written as its code, "U+001B", and each byte that is no part of a whole UTF-8
// character (a raw 0x9B, a character cut short) as "0x9B". Other bytes pass as they are.
std::string EscapedControls(std::string_view text, std::string_view kept = {});

// From now on standard output and standard error write through EscapedControls (the line break,
// the tab and the carriage return kept), buffered as before: standard error unbuffered, standard
// output by lines on a terminal and by blocks elsewhere. Called first in main, before anything is
// written. False (nothing changed) when a stream could not be made.
bool PlainTerminalOutput();

}  // namespace cli
