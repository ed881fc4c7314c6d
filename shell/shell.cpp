/*
 * Keeps one plain pointer, which SetShell replaces without deleting the old object.
 */
#include "shell/shell.h"

namespace {
IShell* g_shell = nullptr;
}  // namespace

IShell* Shell() { return g_shell; }

void SetShell(IShell* shell) { g_shell = shell; }
