#pragma once

// Two ClickHouse servers started by a test as its own child processes: bound to 127.0.0.1 on free
// ports, each with its data, configuration and logs in a temporary folder, together the two
// shards of the cluster "fix_cluster". Never the system's service, never a fixed port. The servers
// are stopped by their process ids when this object goes, and die with the test process should
// it be killed first.

#include <string>
#include <sys/types.h>
#include <vector>

namespace tagwright::clickhouse_test {

struct Server {
  pid_t pid = -1;
  int tcp_port = 0;
  std::string folder;
};

class ClickhouseServers {
 public:
  // Starts `count` servers of `server_program` and waits up to `start_seconds` for each to answer;
  // one that does not is reported by error() with its log.
  ClickhouseServers(const std::string& server_program, std::size_t count, int start_seconds);
  ~ClickhouseServers();
  ClickhouseServers(const ClickhouseServers&) = delete;
  ClickhouseServers& operator=(const ClickhouseServers&) = delete;

  // Empty when every server answers; otherwise why not, with the failing server's log.
  const std::string& error() const { return error_; }
  const std::vector<Server>& servers() const { return servers_; }
  const std::string& folder() const { return folder_; }

 private:
  void stop();

  std::string folder_;
  std::vector<Server> servers_;
  std::string error_;
};

// A TCP port nobody listens on now: one the system hands out for port 0.
int free_port();

// Runs `command` with bash (pipefail on); its standard output, and its exit status in `status`.
std::string run_shell(const std::string& command, int& status);

}  // namespace tagwright::clickhouse_test
