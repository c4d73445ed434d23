// Links on the command line carry secrets; once read they are wiped where other users could read them.
#include "app/shell/SecretArguments.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(SecretArguments, WipesTokenAndMigrationLinksInPlaceAndNothingElse)
{
    std::vector<std::string> given{"orvane",
                                   "otpauth://totp/ACME:jo?secret=JBFHX9CSUMMI2IFV",
                                   "--profile",
                                   "/tmp/otpauth://not-a-link",
                                   "OTPAUTH-MIGRATION://offline?data=CjEKCkhlbGxvIR",
                                   "orvane://viewer",
                                   "--toggle"};
    // The pointers go into a copy, because wipe writes through argv and `given` must stay
    // unchanged to compare against.
    std::vector<std::string> storage = given;
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());

    // The count returned is the number of arguments wiped: 2 here, indices 1 and 4.
    EXPECT_EQ(SecretArguments::wipe(int(argv.size()), argv.data()), 2);
    for (size_t i = 0; i < given.size(); ++i) {
        const std::string now(argv[i]);
        // A wiped argument is overwritten with 'x' over its whole length.
        if (i == 1 || i == 4)
            EXPECT_EQ(now, std::string(given[i].size(), 'x')) << "argument " << i << " keeps its length, not its text";
        else
            EXPECT_EQ(now, given[i]) << "argument " << i;
    }
}

} // namespace
