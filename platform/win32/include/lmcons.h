// Lengths of network names.
#pragma once

// The longest user name, without the terminator.
#define UNLEN 256
