// Test support for the level save: a limit on the size of the files the
// process writes, which makes the save's writes fail as a full disk would,
// and a look at the files beside a level.
#pragma once

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

// For its lifetime, writes past `bytes` of any file fail with EFBIG
// instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved_;
    void (*old_handler_)(int);
};

// The names in the level's directory that begin with the level's name and a
// dot ("a.lev.saving.xYz12345", "a.lev.lock"), sorted.
inline std::vector<std::string> files_beside(const std::string &level)
{
    size_t slash = level.rfind('/');
    std::string dir = slash == std::string::npos ? "." : level.substr(0, slash);
    std::string prefix = level.substr(slash + 1) + ".";
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (std::string(e->d_name).rfind(prefix, 0) == 0) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}
