#include <string>
#include <vector>

#include "check/check_main.h"
#include "check/host/system_host.h"
#include "platform/io.h"

int main(int argc, char** argv) {
  using namespace story2ini;
  check::CheckHost& host = check::system_check_host();
  const check::Language language = check::system_language();
  std::vector<std::string> args = check::system_arguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  const int status = check::check_main(static_cast<int>(args.size()), pointers.data(), system_io(),
                                       host, language, check::system_report_form());
  if (check::console_closes_with_program()) check::wait_for_enter(host, language);
  return status;
}
