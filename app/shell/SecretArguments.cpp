#include "app/shell/SecretArguments.h"

#include <cstring>
#include <strings.h>

bool SecretArguments::carriesSecret(const char* argument)
{
    // Schemes are case-insensitive; every other link the program takes carries nothing secret.
    return argument &&
           (strncasecmp(argument, "otpauth:", 8) == 0 || strncasecmp(argument, "otpauth-migration:", 18) == 0);
}

int SecretArguments::wipe(int argc, char** argv)
{
    int wiped = 0;
    for (int i = 1; i < argc; ++i) {
        if (!carriesSecret(argv[i]))
            continue;
        // The bytes themselves, not the pointer: the kernel reads the original argument area.
        std::memset(argv[i], 'x', std::strlen(argv[i]));
        ++wiped;
    }
    return wiped;
}
