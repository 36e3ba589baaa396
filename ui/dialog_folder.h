// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the Open and Save As dialogs start before any file has been chosen.
namespace dialog_folder {

// The folder the desktop menu's start script gives Tunovo to work in:
// $XDG_STATE_HOME/tunovo, or ~/.local/state/tunovo when XDG_STATE_HOME is not
// set or not absolute.
QString menuWorkingFolder();

// For a program working in workingFolder: the user's music folder, or the
// home folder when there is none, if workingFolder is the menu's own state
// folder, where melodies would be saved out of the user's sight; otherwise
// workingFolder itself.
QString firstFolder(const QString &workingFolder);

}  // namespace dialog_folder
