// A stand-in for libFuzzer where clang's is not there: replays the seed corpora, then
// feeds seeded mutations of them to LLVMFuzzerTestOneInput until the time is up.
// Understands the libFuzzer flags the test script passes (-max_total_time, -timeout,
// -seed, -runs, -artifact_prefix); a crash or a hang leaves the input behind and fails.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

// Runs each seed once, then loops: pick a corpus entry, mutate it, run it, and now and then keep
// the mutant for later rounds. Each run first copies its input into `current`, where the signal
// handlers and the sanitizer callback find the bytes to save. All random choices come from one
// generator, so the same seed and corpus order repeat the same mutations.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::string current;  // the input being run, kept for the crash report
std::string artifactPrefix = "./";

// The file is named from the prefix and the kind alone, so "out/" gives out/crash-input and a
// later crash overwrites it.
void saveCurrent(const char* kind) {
    const std::string path = artifactPrefix + kind + "-input";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(current.data(), 1, current.size(), f);
        std::fclose(f);
    }
    const std::string line =
        std::string("mutation driver: ") + kind + ", input saved to " + path + "\n";
    (void)!::write(2, line.data(), line.size());
}

// SIGALRM is the per-input timeout and exits with 70, the other signals with 71. _exit skips
// static destructors, which a broken process may not survive.
void onCrash(int sig) {
    saveCurrent(sig == SIGALRM ? "timeout" : "crash");
    ::_exit(sig == SIGALRM ? 70 : 71);
}

// Does not exit: the sanitizer ends the process itself once this returns.
void deathCallback() {
    saveCurrent("crash");
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A directory gives one input per entry, in whatever order readdir returns them. A path that is no
// directory is tried as a file, and one that cannot be opened adds nothing.
std::vector<std::string> readCorpus(const std::string& dir) {
    std::vector<std::string> inputs;
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        if (std::ifstream(dir)) inputs.push_back(readFile(dir));  // a single file
        return inputs;
    }
    while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        inputs.push_back(readFile(dir + "/" + e->d_name));
    }
    ::closedir(d);
    return inputs;
}

// Pieces that reach the readers' edges: quotes, comments, big and odd numbers.
const char* const kTokens[] = {
    "\"",   "#",    "\n",      " ",          "0",          "-1",
    "1e38", "inf",  "nan",     "2147483648", "4294967297", "18446744073709551615",
    "[",    "]",    "{",       "}",          ",",          ":",
    "null", "true", "\\u0000", "\x1b"};

// Applies one to four edits to its own copy. The corpus must not be empty, because its size is a
// divisor in case 4.
std::string mutate(std::string s, const std::vector<std::string>& corpus, std::mt19937& rng) {
    const int edits = 1 + int(rng() % 4);
    for (int i = 0; i < edits; ++i) {
        // The position may equal the size, so inserts can append; the cases that need a byte there
        // do nothing at the end.
        const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 6) {
            case 0:
                if (!s.empty() && at < s.size()) s[at] ^= char(1u << (rng() % 8));
                break;
            case 1:
                if (!s.empty() && at < s.size()) s.erase(at, 1 + rng() % 8);
                break;
            case 2:
                s.insert(at, 1, char(rng() % 256));
                break;
            case 3:
                s.insert(at, kTokens[rng() % (sizeof kTokens / sizeof *kTokens)]);
                break;
            case 4: {  // a piece of another input
                const std::string& other = corpus[rng() % corpus.size()];
                if (other.empty()) break;
                const size_t from = rng() % other.size();
                s.insert(at, other.substr(from, 1 + rng() % 32));
                break;
            }
            default:
                // Repeats a run of up to 16 bytes: "abcd" at 1 with length 2 becomes "abcbcd".
                if (at < s.size()) s.insert(at, s.substr(at, 1 + rng() % 16));
                break;
        }
    }
    // Kept mutants are mutated again, so without this cap they could keep growing.
    if (s.size() > 4096) s.resize(4096);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    double maxSeconds = 10;
    unsigned timeout = 5, seed = 1;
    long runs = -1;
    std::vector<std::string> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Gives the text after the flag, or null when the argument does not start with it:
        // "-seed=7" yields "7".
        auto value = [&](const char* flag) -> const char* {
            const size_t n = std::strlen(flag);
            return a.compare(0, n, flag) == 0 ? a.c_str() + n : nullptr;
        };
        if (auto v = value("-max_total_time="))
            maxSeconds = std::atof(v);
        else if (auto v = value("-timeout="))
            timeout = unsigned(std::atoi(v));
        else if (auto v = value("-seed="))
            seed = unsigned(std::atoi(v));
        else if (auto v = value("-runs="))
            runs = std::atol(v);
        else if (auto v = value("-artifact_prefix="))
            artifactPrefix = v;
        else if (a[0] == '-')
            continue;  // other libFuzzer flags mean nothing here
        else
            for (auto& input : readCorpus(a)) corpus.push_back(std::move(input));
    }
    // One empty input keeps the modulo by corpus.size() valid when no seeds were given.
    if (corpus.empty()) corpus.emplace_back();
    ::signal(SIGSEGV, onCrash);
    ::signal(SIGABRT, onCrash);
    ::signal(SIGFPE, onCrash);
    ::signal(SIGILL, onCrash);
    ::signal(SIGBUS, onCrash);
    ::signal(SIGALRM, onCrash);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(deathCallback);
#endif
    auto runOne = [&](const std::string& input) {
        current = input;
        ::alarm(timeout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(current.data()),
                               current.size());
        ::alarm(0);
    };
    const auto start = std::chrono::steady_clock::now();
    // The seeds run in full whatever -runs and -max_total_time say, though their time counts
    // towards the limit.
    for (const std::string& input : corpus) runOne(input);
    std::mt19937 rng(seed);
    long done = 0;
    const size_t seeds = corpus.size();
    while (runs < 0 || done < runs) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed >= maxSeconds) break;
        std::string input = mutate(corpus[rng() % corpus.size()], corpus, rng);
        runOne(input);
        // Roughly one mutant in 16 joins, up to 256 of them, so edits can pile up over rounds. The
        // move is fine here because runOne has made its own copy.
        if (corpus.size() < seeds + 256 && rng() % 16 == 0) corpus.push_back(std::move(input));
        ++done;
    }
    std::cout << "mutation driver: " << seeds << " seeds and " << done
              << " mutations ran clean (seed " << seed << ")\n";
    return 0;
}
