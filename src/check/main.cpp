/*
 * Starts the checker: the platform's entry point turns its arguments into owned strings, and run()
 * passes them to check_main() as a C argument list and returns its status, after a wait for Enter
 * where the console would close with the program.
 */
#include <string>
#include <vector>

#include "check/check_main.h"
#include "check/host/system_host.h"
#include "platform/io.h"

namespace {

int run(std::vector<std::string>& args) {
  using namespace story2ini;
  check::CheckHost& host = check::system_check_host();
  const check::Language language = check::system_language();
  std::vector<char*> pointers;
  pointers.reserve(args.size() + 1);
  // These pointers lead into the strings of args, which must stay unchanged until check_main()
  // returns.
  for (std::string& a : args) pointers.push_back(a.data());
  // Ends the list as argv ends; the count passed below leaves it out.
  pointers.push_back(nullptr);
  const int status = check::check_main(static_cast<int>(args.size()), pointers.data(), system_io(),
                                       host, language, check::system_report_form());
  if (check::console_closes_with_program()) check::wait_for_enter(host, language);
  return status;
}

}  // namespace

#ifdef _WIN32
// The command line as wide characters, each argument made UTF-8, which the program's file
// functions take.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) args.push_back(story2ini::check::utf8_argument(argv[i]));
  return run(args);
}
#else
int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return run(args);
}
#endif
