// The message program on both systems: runs every sequence and writes what each window
// procedure received, one line a message, into `path`; 0 on success.
#pragma once

int RunAllSequences(const char* path);
