// SPDX-License-Identifier: MIT
// The start-up sequence: the splash, the main window, the event loop.
#pragma once

/// Runs the program in an application object that exists: shows the About window as the
/// splash, creates the main window, hides the splash and runs the event loop. Returns the
/// loop's exit code; both windows are gone afterwards.
int RunProgram();
