#pragma once

// An input that can be read more than once: a pipe or a terminal gives its bytes only once, so
// what it gives is kept in a temporary file (on disk, not in memory).

namespace tagwright::cli {

// `fd` itself, rewound, when it is a regular file; otherwise a new descriptor of an unnamed
// temporary file (in $TMPDIR, else /tmp) holding everything `fd` gives until its end, rewound.
// -1 when that fails, with errno saying why.
int rereadable(int fd);

// Sets an input made rereadable back to its start; false (errno set) when it cannot be.
bool rewind_input(int fd);

}  // namespace tagwright::cli
