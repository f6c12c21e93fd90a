// The crash handler: the fatal-signal and uncaught-exception handlers, the text report and
// the start of the message process. Everything reached from the signal handler uses
// async-signal-safe calls only and no allocation: the path is built at installation into a
// fixed buffer, numbers are formatted by hand, and the report is written with write(2).
#include "framework/CrashDump.h"

#include "framework/CrashMessage.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

// Both members are zero until the first report. writeMiniDump then fills them through
// loadMiniDumpWriter, and later calls go straight to the remembered entry.
CrashDumpWriter crashDumpWriter;

namespace {

// Each signal here gets the same action in installCrashFilter. signalName has a case for each one,
// so a signal added here needs its name there, or the report prints just "signal".
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr const char* PROGRAM_LINK = "/proc/self/exe";

// Built once, at installation.
char programFile[PATH_MAX];
// Read together with dumpPathFits: when that is false, the handler passes a null path on instead
// of this buffer.
char dumpPath[PATH_MAX];
bool dumpPathFits = false;
// Once set, getCrashDumpPath stops rebuilding the two path buffers and only reads them, so they
// stay as the handler needs them.
bool installed = false;
// The handlers' own stack, so that a stack overflow can still be reported.
alignas(16) char alternateStack[64 * 1024];
// The message's text when no process could show it.
char fallbackText[PATH_MAX + 2048];

// 0 before any report, 1 while one thread writes it, 2 once it is written.
std::atomic<int> reportState{0};
// Stays 0 until a thread has claimed the report. No thread has the id 0, so another thread that
// faults between the claim and this store still sees a foreign owner and waits.
std::atomic<pid_t> reportingThread{0};

// ---- Output without allocation ----

class ReportOutput {
public:
    explicit ReportOutput(int descriptor) : fd(descriptor) {}

    // write may accept only part of the data, so the loop moves on by what was taken and repeats.
    // The first real failure clears ok, and from then on each call does nothing. That is why
    // callers can chain output freely and look at ok once at the end.
    void bytes(const char* data, size_t n) {
        while (n > 0 && ok) {
            const ssize_t written = ::write(fd, data, n);
            // An interrupted write has transferred nothing and is tried again. This test must come
            // before the one below, which would take it for a failure.
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                ok = false;
                return;
            }
            data += written;
            n -= static_cast<size_t>(written);
        }
    }
    ReportOutput& operator<<(const char* text) {
        if (text != nullptr) {
            bytes(text, std::strlen(text));
        }
        return *this;
    }
    ReportOutput& decimal(long long value) {
        char digits[24];
        size_t n = 0;
        // Negating in unsigned arithmetic keeps the smallest long long defined, whose positive
        // value does not fit the signed type. For -5 the subtraction wraps round to 5.
        unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        // Digits come out lowest first and are reversed below: -42 is stored as '2', '4', '-' and
        // written as "-42". The test at the end of the loop makes 0 print one digit. The longest
        // result is 20 characters, within the 24 of the buffer.
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) {
            digits[n++] = '-';
        }
        char text[24];
        for (size_t i = 0; i < n; ++i) {
            text[i] = digits[n - 1 - i];
        }
        bytes(text, n);
        return *this;
    }
    // Fixed width: the 16 digits are filled from index 17 down to 2, leading zeros included, so
    // 0x2a becomes 0x000000000000002a. The array holds exactly these 18 characters with no
    // terminator, hence sizeof as the length.
    ReportOutput& hex(unsigned long long value) {
        char text[18] = {'0', 'x'};
        for (int i = 0; i < 16; ++i) {
            text[17 - i] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        }
        bytes(text, sizeof text);
        return *this;
    }
    // Copies a whole file (the memory map) into the report.
    void file(const char* path) {
        const int in = ::open(path, O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            *this << "(not readable)\n";
            return;
        }
        // Files under /proc do not report a usable size, so the copy runs in blocks until read
        // returns 0.
        char block[4096];
        for (;;) {
            const ssize_t got = ::read(in, block, sizeof block);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            bytes(block, static_cast<size_t>(got));
        }
        ::close(in);
    }

    int fd;
    bool ok = true;
};

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void writeRegisters(ReportOutput& out, const void* context) {
    // An uncaught exception has no interrupted context, so its report leaves out the whole
    // section, heading included.
    if (context == nullptr) {
        return;
    }
    out << "\nRegisters:\n";
#if defined(__x86_64__)
    struct Register {
        const char* name;
        int index;
    };
    static constexpr Register REGISTERS[] = {
        {"rax", REG_RAX}, {"rbx", REG_RBX},       {"rcx", REG_RCX}, {"rdx", REG_RDX},
        {"rsi", REG_RSI}, {"rdi", REG_RDI},       {"rbp", REG_RBP}, {"rsp", REG_RSP},
        {"r8", REG_R8},   {"r9", REG_R9},         {"r10", REG_R10}, {"r11", REG_R11},
        {"r12", REG_R12}, {"r13", REG_R13},       {"r14", REG_R14}, {"r15", REG_R15},
        {"rip", REG_RIP}, {"eflags", REG_EFL},    {"err", REG_ERR}, {"trapno", REG_TRAPNO},
        {"cr2", REG_CR2}, {"csgsfs", REG_CSGSFS},
    };
    const auto* machine = static_cast<const ucontext_t*>(context);
    for (const Register& r : REGISTERS) {
        out << r.name << " ";
        // The saved registers are signed. The cast keeps the bit pattern, so a register with all
        // bits set prints as sixteen f digits.
        out.hex(static_cast<unsigned long long>(machine->uc_mcontext.gregs[r.index])) << "\n";
    }
#elif defined(__aarch64__)
    const auto* machine = static_cast<const ucontext_t*>(context);
    // x0 to x30 are in the array; the stack pointer, program counter and state are separate
    // fields, written after the loop.
    for (int i = 0; i < 31; ++i) {
        out << "x";
        out.decimal(i) << " ";
        out.hex(machine->uc_mcontext.regs[i]) << "\n";
    }
    out << "sp ";
    out.hex(machine->uc_mcontext.sp) << "\npc ";
    out.hex(machine->uc_mcontext.pc) << "\npstate ";
    out.hex(machine->uc_mcontext.pstate) << "\n";
#else
    out << "(not known for this processor)\n";
#endif
}

// The report writer the lookup finds.
DumpResult writeReport(int dumpType, const char* path, pid_t thread, const ExceptionPointers* pointers) {
    // O_TRUNC replaces an earlier report at the same path, so one report at most is kept per
    // program file. O_CLOEXEC keeps the descriptor out of a program started by exec.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return OPEN_DUMP_FAILED;
    }
    ReportOutput out(fd);
    out << "Fatal program error report (type ";
    out.decimal(dumpType) << ")\nProgram: " << programFile << "\nProcess: ";
    out.decimal(::getpid()) << "\nThread: ";
    out.decimal(thread) << "\n";
    // Without pointers the report still has its header, backtrace and memory map.
    if (pointers != nullptr) {
        out << "Signal: ";
        out.decimal(pointers->signal) << " (" << signalName(pointers->signal) << ")\n";
        if (pointers->info != nullptr) {
            out << "Code: ";
            out.decimal(pointers->info->si_code) << "\nFault address: ";
            out.hex(reinterpret_cast<uintptr_t>(pointers->info->si_addr)) << "\n";
            // On Linux a code of 0 or below means the signal was sent by a process, not raised by
            // a fault, and then si_pid names the sender. abort is such a case: its signal comes
            // from the process itself.
            if (pointers->info->si_code <= 0) {
                out << "Sent by process: ";
                out.decimal(pointers->info->si_pid) << "\n";
            }
        }
        // onTerminate leaves both null, while onFatalSignal passes both on from the kernel. This
        // is what tells an exception report from a signal report.
        if (pointers->info == nullptr && pointers->context == nullptr) {
            out << "Uncaught exception: " << (pointers->exceptionType ? pointers->exceptionType : "(none)")
                << "\n";
            if (pointers->exceptionText != nullptr) {
                out << "What: " << pointers->exceptionText << "\n";
            }
        }
        writeRegisters(out, pointers->context);
    }
    out << "\nBacktrace:\n";
    void* frames[64];
    const int depth = ::backtrace(frames, 64);
    // backtrace_symbols_fd writes to the descriptor directly, without the allocation
    // backtrace_symbols makes. It goes past ReportOutput, so ok has to be tested here by hand.
    if (out.ok) {
        ::backtrace_symbols_fd(frames, depth, fd);
    }
    out << "\nMemory map:\n";
    out.file("/proc/self/maps");
    const bool written = out.ok;
    // close can report a write error that was held back until now. After EINTR Linux has already
    // released the descriptor, so it is not closed again and the result rests on the writes.
    if (::close(fd) != 0 && errno != EINTR) {
        return MINIDUMPWRITEDUMP_FAILED;
    }
    return written ? DUMP_SUCCEEDED : MINIDUMPWRITEDUMP_FAILED;
}

bool pathFits(const char* path) {
    // strnlen stops at PATH_MAX, so an overlong text is not scanned to its end. An empty path
    // passes here and fails later, when the file is opened.
    return path != nullptr && ::strnlen(path, PATH_MAX) < PATH_MAX;
}

// The message process: the program itself with the crash-message switch. DEATH_ERROR when it
// could not be started (or could not run the program); the text then goes to standard error
// from here.
DumpResult showMessageProcess(const char* path, DumpResult result) {
    const char* name = dumpResultName(result);
    // _Fork skips the handlers registered with pthread_atfork, which might take locks that the
    // crashed thread holds.
    const pid_t child = ::_Fork();
    if (child == 0) {
        // The signal being handled is blocked while its handler runs, and exec keeps the mask.
        // Without this reset the message process would start with that signal blocked.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        char* const argv[] = {programFile[0] ? programFile : const_cast<char*>(PROGRAM_LINK),
                              const_cast<char*>(CRASH_MESSAGE_SWITCH), const_cast<char*>(path),
                              const_cast<char*>(name), nullptr};
        ::execv(PROGRAM_LINK, argv);
        ::_exit(127);
    }
    int status = 0;
    bool shown = false;
    if (child > 0) {
        pid_t got;
        do {
            got = ::waitpid(child, &status, 0);
        } while (got < 0 && errno == EINTR);
        // 127 is the child's own exit code for a failed exec, so it alone among exit codes means
        // no message appeared. A message process killed by a signal, or a failed waitpid, counts
        // as shown, and the text is not printed a second time.
        shown = got != child || !WIFEXITED(status) || WEXITSTATUS(status) != 127;
    }
    if (shown) {
        return DUMP_SUCCEEDED;
    }
    const size_t n = composeCrashMessage(fallbackText, sizeof fallbackText, result, path);
    ReportOutput err(STDERR_FILENO);
    err.bytes(fallbackText, n);
    err << "\n";
    return DEATH_ERROR;
}

// True when this thread is to write the report. A thread that faults while another one
// writes waits for that one to end the process; a fault inside the handler's own work, or
// the abort after an uncaught exception's report, goes straight to the default action.
bool claimReport() {
    const pid_t self = ::gettid();
    int expected = 0;
    // Nothing sets the state back to 0, so one thread at most wins in the life of the process. On
    // failure the call stores the present state in expected, which the test below relies on.
    if (reportState.compare_exchange_strong(expected, 1)) {
        reportingThread = self;
        return true;
    }
    if (expected == 1 && reportingThread != self) {
        for (;;) {
            ::pause();
        }
    }
    return false;
}

// Ends the process by the signal's default action, so that its status names the signal and
// the system's core handling runs.
[[noreturn]] void endBySignal(int signal) {
    // The default action must be in place before raise. On the way from onTerminate, SIGABRT still
    // has onFatalSignal installed and would enter it.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
    // Inside a handler the signal is blocked, so raise only leaves it pending, and unblocking it
    // delivers it and ends the process. From onTerminate, with the signal not blocked, raise
    // itself ends it. The _exit is the last resort, with 134 for SIGABRT, which is 6.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::_exit(128 + signal);
}

void onFatalSignal(int signal, siginfo_t* info, void* context) {
    if (claimReport()) {
        // The structure only borrows the kernel's info and context, which are valid while this
        // handler runs. The report is finished before that ends.
        ExceptionPointers pointers;
        pointers.signal = signal;
        pointers.info = info;
        pointers.context = context;
        handleFatalException(&pointers);
        // From here a thread that faults no longer waits in claimReport but goes on to end the
        // process.
        reportState = 2;
    }
    endBySignal(signal);
}

// Uncaught exceptions reach the same report; the abort that follows writes no second one.
[[noreturn]] void onTerminate() {
    if (claimReport()) {
        char* demangled = nullptr;
        const char* type = nullptr;
        const char* what = nullptr;
        // The type is known for any thrown C++ object, even an int. It is null when std::terminate
        // was called with no exception in flight.
        if (const std::type_info* thrown = abi::__cxa_current_exception_type()) {
            int status = 0;
            // The result is allocated with malloc and type may point into it, so it is freed only
            // after the report is written. If demangling fails, the raw type name is used.
            demangled = abi::__cxa_demangle(thrown->name(), nullptr, nullptr, &status);
            type = demangled != nullptr ? demangled : thrown->name();
            try {
                // Rethrowing is how the object is reached as a std::exception. Anything else lands
                // in the second catch and leaves what null, so a thrown int is reported as type
                // "int" with no "What" line.
                std::rethrow_exception(std::current_exception());
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
        }
        ExceptionPointers pointers;
        pointers.signal = SIGABRT;
        pointers.exceptionType = type != nullptr ? type : "std::terminate without an exception";
        pointers.exceptionText = what;
        handleFatalException(&pointers);
        reportState = 2;
        std::free(demangled);
    }
    endBySignal(SIGABRT);
}

} // namespace

// Takes an int so that values outside the enum, such as 0, also have a name. The results are
// literals, which lets showMessageProcess pass one as an argument without copying.
const char* dumpResultName(int result) {
    switch (result) {
    case DEATH_ERROR:
        return "DEATH_ERROR";
    case DUMP_SUCCEEDED:
        return "DUMP_SUCCEEDED";
    case MINIDUMPWRITEDUMP_FAILED:
        return "MINIDUMPWRITEDUMP_FAILED";
    case OPEN_DUMP_FAILED:
        return "OPEN_DUMP_FAILED";
    case DBGHELP_MISSING_EXPORTS:
        return "DBGHELP_MISSING_EXPORTS";
    case DBGHELP_NOT_FOUND:
        return "DBGHELP_NOT_FOUND";
    case BAD_PARAM:
        return "BAD_PARAM";
    default:
        return "INVALID_ERROR";
    }
}

bool buildCrashDumpPath(const char* program, char* out, size_t capacity) {
    const size_t programLength = program != nullptr ? std::strlen(program) : 0;
    const size_t suffixLength = std::strlen(CRASH_DUMP_SUFFIX);
    // Must come before the store below, since a buffer of size 0 has no room even for the
    // terminator.
    if (capacity == 0) {
        return false;
    }
    out[0] = '\0';
    if (programLength == 0) {
        // No program name is not a failure to fit: the result is true with an empty text.
        return true;
    }
    // The >= keeps one byte for the terminator. The suffix has 17 characters, so with a capacity
    // of 4096 a program name of 4078 fits and one of 4079 does not.
    if (programLength + suffixLength >= capacity) {
        return false;
    }
    std::memcpy(out, program, programLength);
    std::memcpy(out + programLength, CRASH_DUMP_SUFFIX, suffixLength + 1);
    return true;
}

namespace {

// The program's full file name into programFile and the report's path beside it.
void buildPaths() {
    // readlink adds no terminator and cuts a long name silently, so a result that fills the whole
    // buffer is treated as cut short.
    const ssize_t n = ::readlink(PROGRAM_LINK, programFile, sizeof programFile);
    if (n < 0 || static_cast<size_t>(n) >= sizeof programFile) {
        // Unreadable: an empty path. Cut short: too long for the buffer.
        programFile[0] = '\0';
        dumpPath[0] = '\0';
        // An unreadable link counts as fitting: the handler then tries the empty path and gets
        // OPEN_DUMP_FAILED. A name too long gives false, a null path and so BAD_PARAM.
        dumpPathFits = n < 0;
        return;
    }
    programFile[n] = '\0';
    dumpPathFits = buildCrashDumpPath(programFile, dumpPath, sizeof dumpPath);
}

} // namespace

String getCrashDumpPath() {
    if (!installed) {
        buildPaths();
    }
    return String(dumpPath);
}

bool loadMiniDumpWriter() {
    crashDumpWriter.entry = writeReport;
    crashDumpWriter.result = DUMP_SUCCEEDED;
    return true;
}

DumpResult writeCrashDump(int dumpType, const char* path, pid_t thread, const ExceptionPointers* pointers) {
    if (!pathFits(path)) {
        return BAD_PARAM;
    }
    return writeMiniDump(dumpType, path, thread, pointers);
}

DumpResult writeMiniDump(int dumpType, const char* path, pid_t thread, const ExceptionPointers* pointers) {
    if (!pathFits(path)) {
        return BAD_PARAM;
    }
    if (crashDumpWriter.entry == nullptr) {
        // No entry but a stored result means an earlier lookup failed. That result is returned
        // again without another lookup.
        if (crashDumpWriter.result != 0) {
            return static_cast<DumpResult>(crashDumpWriter.result);
        }
        loadMiniDumpWriter();
    }
    const int savedError = errno;
    const DumpResult result = crashDumpWriter.entry(dumpType, path, thread, pointers);
    errno = savedError;
    return result;
}

int handleFatalException(const ExceptionPointers* pointers) {
    // The null path makes writeCrashDump answer BAD_PARAM without opening anything, and the
    // message is still shown.
    const char* path = dumpPathFits ? dumpPath : nullptr;
    const DumpResult result = writeCrashDump(MINIDUMP_WITH_HANDLE_DATA, path, ::gettid(), pointers);
    // The path becomes an argument of the message process, and a null there would end the argument
    // list before the result's name. Hence the empty text.
    showMessageProcess(path != nullptr ? path : "", result);
    return EXCEPTION_EXECUTE_HANDLER;
}

void installCrashFilter() {
    // Comes before the handlers are installed, because they read these buffers and do not build
    // them.
    buildPaths();
    // The first backtrace loads the unwinder, which must not happen inside the handler.
    void* frame[1];
    ::backtrace(frame, 1);
    stack_t stack{};
    // sigaltstack acts on the calling thread, so the thread that installs the filter is the one
    // that gets this stack.
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_SIGINFO selects the three-argument handler, SA_ONSTACK moves it to the alternate stack,
    // and SA_RESETHAND restores the signal's default action as the handler is entered.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    // With an empty mask, a different fatal signal raised during the report still reaches
    // onFatalSignal, where claimReport turns the same thread away and the process ends.
    sigemptyset(&action.sa_mask);
    for (int signal : FATAL_SIGNALS) {
        ::sigaction(signal, &action, nullptr);
    }
    std::set_terminate(onTerminate);
    installed = true;
}
