/*
 * Describes external granular engines as command lines and finds what one costs by running it as a
 * child process. The two factory functions only fill in a PeerEngine and start nothing.
 * measurePeerCorePercent runs the command to its end, takes the child's CPU time from the kernel
 * and divides it by audioSeconds, so that field must match the length of the score.
 */
#include "PeerEngine.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

PeerEngine csoundPeer (const std::string& csdPath)
{
    return {
        "Csound grain3",       "x csound", "64 overlapping stereo grains of 250 ms at random pitch from a fixed table",
        { "csound", csdPath }, {},         60.0
    };
}

PeerEngine superColliderPeer (const std::string& peerDirectory, bool cheapestVariant, const std::string& inputFile,
                              const std::string& outputFile)
{
    const std::string score = cheapestVariant ? "mono-i2.osc" : "stereo-i4.osc";
    return { cheapestVariant ? "SuperCollider, mono linear" : "SuperCollider, stereo cubic",
             cheapestVariant ? "x sc mono" : "x sc",
             cheapestVariant ? "64 live grains from one ring of (L+R)/2, linear interpolation"
                             : "64 live stereo grains at random chromatic steps, panned, cubic interpolation",
             { "scsynth", "-N", score, inputFile, outputFile, "48000", "WAV", "float", "-i", "2", "-o", "2", "-z", "64" },
             peerDirectory,
             30.0 };
}

std::optional<double> measurePeerCorePercent (const PeerEngine& peer)
{
    if (peer.command.empty())
        return std::nullopt;

    // The peers' console chatter would bury the table.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // Relative paths in the command, such as the score's, are looked up in workingDirectory,
    // because the change of directory happens in the child.
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (! peer.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np (&actions, peer.workingDirectory.c_str());

    // argv needs writable, null-terminated strings, so it points into this copy, which must
    // outlive the spawn call.
    std::vector<std::string> arguments = peer.command;
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);

    pid_t child = 0;
    const int spawned = posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    if (spawned != 0)
        return std::nullopt;

    int status = 0;
    rusage usage {};
    // wait4 reaps the child and fills in the usage of that process. A signal or a nonzero exit
    // code gives no figure.
    if (wait4 (child, &status, 0, &usage) != child || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        return std::nullopt;

    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    // 12 s of user and 3 s of system time for 30 s of audio give 50.
    return 100.0 * (seconds (usage.ru_utime) + seconds (usage.ru_stime)) / peer.audioSeconds;
}
