/*
 * Starts ClickHouse servers as child processes of the test and shuts them down again. Each server
 * gets its own config.xml and users.xml in a subfolder of one temporary folder, on loopback ports
 * the kernel picks. Every config lists the TCP ports of all the servers as the shards of
 * fix_cluster. The constructor then polls each server with clickhouse-client until it answers or a
 * shared deadline passes, and records any failure in error_ instead of throwing. The destructor
 * calls stop, which signals all servers before reaping them, and only then deletes the folder.
 */
#include "clickhouse_servers.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tagwright::clickhouse_test {
namespace {

// A file that cannot be opened yields an empty string, because the stream has no characters to
// copy.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// ports[0] is the TCP port, ports[1] the HTTP port and ports[2] the interserver port. `shards` is
// pasted in unescaped as ready-made XML.
std::string config_xml(const std::string& folder, const std::array<int, 3>& ports, const std::string& shards) {
  return "<?xml version=\"1.0\"?>\n<yandex>\n"
         "  <logger><level>warning</level><log>" + folder + "/server.log</log><errorlog>" + folder +
         "/error.log</errorlog><console>0</console></logger>\n"
         "  <listen_host>127.0.0.1</listen_host>\n"
         "  <tcp_port>" + std::to_string(ports[0]) + "</tcp_port>\n"
         "  <http_port>" + std::to_string(ports[1]) + "</http_port>\n"
         "  <interserver_http_port>" + std::to_string(ports[2]) + "</interserver_http_port>\n"
         "  <path>" + folder + "/data/</path>\n  <tmp_path>" + folder + "/tmp/</tmp_path>\n"
         "  <user_files_path>" + folder + "/user_files/</user_files_path>\n"
         "  <format_schema_path>" + folder + "/format_schemas/</format_schema_path>\n"
         "  <users_config>" + folder + "/users.xml</users_config>\n"
         "  <default_profile>default</default_profile>\n  <default_database>default</default_database>\n"
         "  <mark_cache_size>67108864</mark_cache_size>\n"
         "  <uncompressed_cache_size>67108864</uncompressed_cache_size>\n"
         "  <remote_servers><fix_cluster>" + shards + "</fix_cluster></remote_servers>\n"
         "</yandex>\n";
}

constexpr std::string_view USERS_XML =
    "<?xml version=\"1.0\"?>\n<yandex>\n"
    "  <profiles><default><max_memory_usage>4000000000</max_memory_usage></default></profiles>\n"
    "  <users><default><password></password><networks><ip>127.0.0.1</ip></networks>"
    "<profile>default</profile><quota>default</quota></default></users>\n"
    "  <quotas><default><interval><duration>3600</duration><queries>0</queries><errors>0</errors>"
    "<result_rows>0</result_rows><read_rows>0</read_rows><execution_time>0</execution_time></interval>"
    "</default></quotas>\n"
    "</yandex>\n";

// In the parent this returns the child's pid, or -1 if fork fails. The child never returns: it
// either becomes the server or exits with 127.
pid_t start_server(const std::string& program, const std::string& folder) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // PR_SET_PDEATHSIG, set just above, makes the kernel SIGKILL the server if the test process dies
  // first.
  if (::chdir(folder.c_str()) != 0) ::_exit(127);
  if (std::freopen((folder + "/console.log").c_str(), "w", stdout) == nullptr) ::_exit(127);
  ::dup2(STDOUT_FILENO, STDERR_FILENO);
  const std::string config = "--config-file=" + folder + "/config.xml";
  ::execl(program.c_str(), program.c_str(), config.c_str(), static_cast<char*>(nullptr));
  std::perror("exec");
  ::_exit(127);
}

}  // namespace

// Binding to port 0 lets the kernel pick an unused loopback port. The port is free again once the
// socket closes, so it is free only at this moment. Returns 0 if bind or getsockname fails.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

std::string run_shell(const std::string& command, int& status) {
  // The command is wrapped in single quotes. Each quote inside it becomes '\'' (close, escaped
  // quote, reopen), so `echo 'a'` reaches bash as 'echo '\''a'\'''.
  const std::string line = "bash -o pipefail -c '" + [&] {
    std::string quoted;
    for (char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted;
  }() + "'";
  FILE* pipe = ::popen(line.c_str(), "r");
  std::string out;
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  // Reads 64 KiB at a time until end of file, so output of any size is collected.
  std::array<char, 1 << 16> block{};
  std::size_t n = 0;
  while ((n = std::fread(block.data(), 1, block.size(), pipe)) > 0) out.append(block.data(), n);
  const int result = ::pclose(pipe);
  // A server killed by a signal, like a failed popen, gives -1. With pipefail, a failing stage
  // anywhere in a pipeline makes the status nonzero.
  status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return out;
}

ClickhouseServers::ClickhouseServers(const std::string& server_program, std::size_t count, int start_seconds) {
  // mkdtemp replaces the XXXXXX in place, so the string itself becomes the folder's path.
  std::string pattern = (std::filesystem::temp_directory_path() / "tagwright-clickhouse-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    error_ = "cannot make a temporary folder";
    return;
  }
  folder_ = pattern;
  // Every port is chosen before any config is written, because each config lists every server as a
  // shard.
  std::vector<std::array<int, 3>> ports(count);
  std::string shards;
  for (std::array<int, 3>& server_ports : ports) {
    for (int& port : server_ports) port = free_port();
    shards += "<shard><replica><host>127.0.0.1</host><port>" + std::to_string(server_ports[0]) +
              "</port></replica></shard>";
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::string folder = folder_ + "/server" + std::to_string(i + 1);
    std::filesystem::create_directories(folder);
    write_text(folder + "/config.xml", config_xml(folder, ports[i], shards));
    write_text(folder + "/users.xml", std::string(USERS_XML));
    servers_.push_back({start_server(server_program, folder), ports[i][0], folder});
  }
  // One deadline covers all servers, so later servers get whatever time the earlier ones left.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(start_seconds);
  for (Server& server : servers_) {
    while (true) {
      int status = 0;
      run_shell("clickhouse-client --host 127.0.0.1 --port " + std::to_string(server.tcp_port) +
                    " --query 'SELECT 1' 2>/dev/null",
                status);
      if (status == 0) break;
      int wait_status = 0;
      // WNOHANG only polls. A server that has already exited is reaped here, and its pid is set to
      // -1 so stop does not signal it.
      const bool ended = ::waitpid(server.pid, &wait_status, WNOHANG) == server.pid;
      if (ended) server.pid = -1;
      if (ended || std::chrono::steady_clock::now() > deadline) {
        error_ = "the server in " + server.folder + (ended ? " ended" : " did not answer in time") +
                 "; its log:\n" + read_text(server.folder + "/console.log") + read_text(server.folder + "/error.log");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  }
}

// stop runs first so no server is still writing into the folder being removed. folder_ is empty
// only when mkdtemp failed.
ClickhouseServers::~ClickhouseServers() {
  stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

// Every server gets SIGTERM before any is waited for, so they shut down in parallel rather than
// one after another.
void ClickhouseServers::stop() {
  for (Server& server : servers_) {
    if (server.pid > 0) ::kill(server.pid, SIGTERM);
  }
  for (Server& server : servers_) {
    if (server.pid <= 0) continue;
    // Given 20 seconds to end by itself, then killed.
    for (int i = 0; i < 200; ++i) {
      if (::waitpid(server.pid, nullptr, WNOHANG) == server.pid) {
        server.pid = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A server still running after the wait gets SIGKILL, then a blocking waitpid reaps it.
    if (server.pid > 0) {
      ::kill(server.pid, SIGKILL);
      ::waitpid(server.pid, nullptr, 0);
      server.pid = -1;
    }
  }
}

}  // namespace tagwright::clickhouse_test
