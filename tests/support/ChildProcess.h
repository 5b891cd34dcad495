#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A program of this build run as a player would, with its output and exit status collected.
class ChildProcess {
 public:
  // Beside the test binary's folder: <build>/tests/x_tests -> <build>/apps/<name>.
  static std::filesystem::path App(const std::string& name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "apps" / name;
  }

  ~ChildProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }

  // `unset` names environment variables the child runs without; `cwd` is its working folder.
  bool Start(const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::vector<std::string>& unset = {}, const std::string& cwd = {}) {
    int o[2], e[2];
    if (pipe(o) != 0 || pipe(e) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(o[1], STDOUT_FILENO);
      dup2(e[1], STDERR_FILENO);
      close(o[0]), close(o[1]), close(e[0]), close(e[1]);
      for (const auto& name : unset) unsetenv(name.c_str());
      if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
      std::vector<std::string> copy = args;
      std::string bin = program.string();
      std::vector<char*> argv{bin.data()};
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(bin.c_str(), argv.data());
      _exit(127);
    }
    close(o[1]);
    close(e[1]);
    out_ = o[0];
    err_ = e[0];
    fcntl(out_, F_SETFL, O_NONBLOCK);
    fcntl(err_, F_SETFL, O_NONBLOCK);
    return pid_ > 0;
  }

  // Reads output until `text` shows on stdout or stderr; false after `seconds` or at its end.
  bool WaitFor(const std::string& text, double seconds = 20.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (out.find(text) != std::string::npos || err.find(text) != std::string::npos) return true;
      if (!Pump(50)) return out.find(text) != std::string::npos || err.find(text) != std::string::npos;
    }
    return false;
  }

  void Signal(int signal) { kill(pid_, signal); }

  // Exit code; 128 + the signal when one ended it; -1 when it still ran after `seconds`.
  int Wait(double seconds = 30.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Pump(10);
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        while (Pump(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
    }
    return -1;
  }

  std::string out, err;

 private:
  // False once both pipes are at their end.
  bool Pump(int timeoutMs) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) < 0) return false;
    bool open = false;
    for (int i = 0; i < 2; ++i) {
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) (i == 0 ? out : err).append(buf, size_t(n));
      if (n != 0) open = true;
    }
    return open;
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
};
