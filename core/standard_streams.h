// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Standard input, output and error as the program found them. A stream
// closed at start would leave its number to the next file opened, which
// would then be read as the melody, or take the output or the messages
// meant for the stream. Each closed one is held open on /dev/null instead,
// before anything else is opened, and is remembered as closed.
void holdClosedStandardStreams();
bool standardStreamClosed(int descriptor);
