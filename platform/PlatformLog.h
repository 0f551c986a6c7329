// PlatformLog: warnings of the platform layer for the engine's log, and the hook that routes them.
#pragma once

// Reports a warning of a device or system, named by source ("RenderDevice"). Until the engine
// installs its receiver the text goes to standard error as "<source>: Warning: <text>".
void PlatformWarning(const char* source, const char* text);

using PlatformWarningReceiver = void (*)(const char* source, const char* text);

// Replaces the receiver; null restores the standard-error receiver. Returns the previous one.
PlatformWarningReceiver SetPlatformWarningReceiver(PlatformWarningReceiver receiver);
