/*
 * Setting a document's title ignores the text passed and takes LevelTitle() afresh.
 */
#include "shell/screen_frame.h"

#include "data/host/app_message.h"

void CTimetableDoc::SetTitle(const std::string& /*title*/) { title_ = LevelTitle(); }
