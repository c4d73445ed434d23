// A PAM module for the tests' private services. It answers in this process, never through a child: a sanitized test
// process with many threads can deadlock in a child that allocates between fork and exec (the sanitizer's allocator
// takes no care of fork), and the test then waits for that child forever.
//
// Arguments, each optional:
//   password=FILE  PAM_SUCCESS when the password asked for equals FILE's bytes, else PAM_AUTH_ERR
//   status=N       answer the PAM status N
//   count=FILE     add a line to FILE for each check, then PAM_IGNORE (an "optional" line that only counts)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <security/pam_ext.h>
#include <security/pam_modules.h>
#include <string>

namespace {

const char* argument(int argc, const char** argv, const char* name)
{
    const std::size_t length = std::strlen(name);
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
            return argv[i] + length + 1;
    }
    return nullptr;
}

bool readFile(const char* path, std::string& bytes)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    char buffer[256];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, read);
    const bool whole = std::ferror(file) == 0;
    std::fclose(file);
    return whole;
}

bool addLine(const char* path)
{
    std::FILE* file = std::fopen(path, "ab");
    if (!file)
        return false;
    const bool written = std::fputs("check\n", file) >= 0;
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" {

PAM_EXTERN int pam_sm_authenticate(pam_handle_t* handle, int /*flags*/, int argc, const char** argv)
{
    if (const char* counter = argument(argc, argv, "count"))
        return addLine(counter) ? PAM_IGNORE : PAM_SYSTEM_ERR;
    if (const char* status = argument(argc, argv, "status"))
        return std::atoi(status);
    const char* expectedFile = argument(argc, argv, "password");
    if (!expectedFile)
        return PAM_SERVICE_ERR;
    std::string expected;
    if (!readFile(expectedFile, expected))
        return PAM_SYSTEM_ERR;
    const char* given = nullptr;
    const int asked = pam_get_authtok(handle, PAM_AUTHTOK, &given, nullptr);
    if (asked != PAM_SUCCESS)
        return asked;
    return given && expected == given ? PAM_SUCCESS : PAM_AUTH_ERR;
}

PAM_EXTERN int pam_sm_setcred(pam_handle_t* /*handle*/, int /*flags*/, int /*argc*/, const char** /*argv*/)
{
    return PAM_SUCCESS;
}

PAM_EXTERN int pam_sm_acct_mgmt(pam_handle_t* /*handle*/, int /*flags*/, int argc, const char** argv)
{
    if (const char* status = argument(argc, argv, "status"))
        return std::atoi(status);
    return PAM_SUCCESS;
}

} // extern "C"
