#pragma once

// The per-line path (read a piece, format a record, write it) is a handful of short operations
// in several files; a call and its register saves cost as much as each one's work. The loops
// that drive them are flattened, so the whole path becomes one body, and the rare paths
// (refilling the block, writing the buffer out, a record too long for its buffer) stay calls.
#if defined(__GNUC__)
#define STORY2INI_FLATTEN [[gnu::flatten]]
#define STORY2INI_OUT_OF_LINE [[gnu::noinline]]
#else
#define STORY2INI_FLATTEN
#define STORY2INI_OUT_OF_LINE
#endif
