#include "PeerEngine.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::optional<double> measurePeerCorePercent (const std::string& csdPath)
{
    if (access (csdPath.c_str(), R_OK) != 0)
        return std::nullopt;

    // Csound's console chatter would bury the table.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::string program = "csound";
    char* argv[] = { program.data(), const_cast<char*> (csdPath.c_str()), nullptr };

    pid_t child = 0;
    const int spawned = posix_spawnp (&child, "csound", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy (&actions);
    if (spawned != 0)
        return std::nullopt;

    int status = 0;
    rusage usage {};
    if (wait4 (child, &status, 0, &usage) != child || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        return std::nullopt;

    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return 100.0 * (seconds (usage.ru_utime) + seconds (usage.ru_stime)) / peerAudioSeconds;
}
