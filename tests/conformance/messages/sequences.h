// The message program on both systems: runs every sequence, and `count` sequences generated
// from `seed`, and writes what each window procedure received, one line a message, into `path`;
// 0 on success.
#pragma once

#include <cstdint>

int RunAllSequences(const char* path, uint64_t seed, int count);

// The program's arguments: <record> [--seed <seed>] [--count <sequences>] (seed 1 and no
// generated sequences unless told); false for others.
bool ParseSequenceOptions(int argc, char** argv, const char** path, uint64_t* seed, int* count);
