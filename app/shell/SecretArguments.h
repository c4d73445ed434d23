#pragma once

// A link given on the command line carries a token's secret, and a process's arguments are readable by every local
// user (/proc/PID/cmdline) for as long as it runs. Once read, such arguments are wiped where the kernel shows them.
namespace SecretArguments {

// Whether an argument carries a secret: a token or migration link.
[[nodiscard]] bool carriesSecret(const char* argument);

// Overwrites, in place, every argument that carries a secret; the number wiped.
int wipe(int argc, char** argv);

} // namespace SecretArguments
