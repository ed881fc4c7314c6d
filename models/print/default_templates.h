#pragma once
// The default templates of the print kinds: what a template starts from, and the default
// template of every kind made in the data folder at start.
#include "data/files/file_util.h"
#include "data/host/display_layout.h"
#include "models/print/layout_file.h"

// The layout and format a template of the kind starts from, before its file is read: the
// defaults of the kind for week 0, with the print font of the settings.
void InitTemplateDefaults(int kind, DisplayLayoutRec& layout, PrintFormatRec& format);
// At start, once the data folder is set: every kind's default template KLMPRN<k>-000.DAT is made
// where it is missing, from the kind's display settings file when that exists (followed by the
// lines "title デフォルトテンプレート" and "type 0"), else from the kind's defaults; the display
// settings files of the all-entity and one-entity views (and their .BAK) are then removed; and
// every shipped template KLMPRN*-*.DAT.ORG of programFolder is copied into the data folder without
// ".ORG" where it is not there yet. Nothing is ever written over a template that exists, and
// nothing at all at [UPDATE] -99. All of it is done under one hold of the data folder's lock; where
// another program holds it, nothing is made (the next start makes them all) and
// kTemplatesNotMadeFolderHeld is returned (LastFolderLockRefusal names the holder). Else the number
// of templates made.
inline constexpr int kTemplatesNotMadeFolderHeld = -1;
int CreateDefaultLayoutTemplates(const fs::path& programFolder);
