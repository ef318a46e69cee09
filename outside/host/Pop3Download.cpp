/*
 * Plays a scripted POP3 session against the registered filter. Start, RunCommand and Finish run as
 * tasks on the executor, while the filter may call the property and send methods from any thread,
 * so the response, the received bytes and the pending command are shared under mutex_. That mutex
 * is released before each filter callback, since the callback may call straight back into a method
 * that takes it. Receive is the one place where bytes reach the client, and it also releases a
 * command that waits for the end of a message.
 */
#include "outside/host/Pop3Download.h"

#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "framework/host/FilterProperties.h"
#include "outside/host/POP3FilterHostFake.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

// The line with a single dot that ends a multi-line POP3 response. It is looked for in all the
// bytes received, so it may be split between chunks.
constexpr std::string_view kEndOfData = "\r\n.\r\n";

}  // namespace

Pop3Download::Pop3Download(POP3FilterHostFake& host, Pop3SessionScript script)
    : host_(host), script_(std::move(script)) {
    // Thrown before Attach, because a constructor that throws gets no destructor call to detach
    // the session.
    if (host_.Filter() == nullptr) {
        throw std::logic_error("no POP3 filter is registered");
    }
    record_.hostWord = script_.sessionId;
    // Attached before the first task is posted, so that calls the filter makes during session
    // start already find this session.
    host_.Attach(*this);
    executor_.Post([this] { Start(); });
}

// The order matters: the closing callbacks run first, then the executor stops using the members,
// and only then is the session detached, so that calls made from cancel or session end still find
// it.
Pop3Download::~Pop3Download() {
    Close();
    WaitClosed();
    executor_.Close();
    host_.Detach(*this);
}

void Pop3Download::Start() {
    const POP3FilterDescriptor& filter = *host_.Filter();
    // A missing callback, a 0 from accept or a null session leaves filtered_ false; the commands
    // still run, with the server's data going straight to the client.
    if (filter.accept != nullptr && filter.accept() != 0 && filter.sessionStart != nullptr) {
        const FilterSession session = filter.sessionStart(Record(), script_.sessionText.c_str());
        std::memcpy(
            reinterpret_cast<unsigned char*>(&record_) + offsetof(FilterConnectionRecord, session),
            &session, sizeof session);
        filtered_ = session != nullptr;
    }
    RunCommand(0);
}

void Pop3Download::RunCommand(size_t index) {
    // After the last command nothing more is posted; the session stays open until Close.
    if (index == script_.commands.size()) {
        return;
    }
    const POP3FilterDescriptor& filter = *host_.Filter();
    const Pop3Command& command = script_.commands[index];
    {
        const std::lock_guard lock(mutex_);
        // A client that went away sends no more commands: its session may have ended already.
        if (closing_) {
            return;
        }
        command_ = command.code;
        // Emptied so that a filter reading the response during clientCommand does not see the one
        // from the command before.
        response_.clear();
    }
    // A 0 means the filter has dealt with the command itself: the scripted response and message
    // are skipped and the next command is queued at once.
    if (filtered_ && filter.clientCommand != nullptr && filter.clientCommand(Record()) == 0) {
        PostCommand(index + 1);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        // Stored before the callback so that the filter can read it and replace it through
        // WriteProperty; the text is then read again below, and that version goes to the client.
        response_ = command.serverResponse;
    }
    if (filtered_ && filter.serverResponse != nullptr) {
        filter.serverResponse(Record());
    }
    std::u16string response;
    {
        const std::lock_guard lock(mutex_);
        response = response_;
    }
    Receive(WideToUtf8(response));
    for (const std::string& chunk : command.messageChunks) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
        const auto length = static_cast<uint32_t>(chunk.size());
        // A 0 from the filter withholds the chunk; the client then gets only what the filter sends
        // through SendData.
        if (!filtered_ || filter.messageData == nullptr ||
            filter.messageData(Record(), bytes, length) != 0) {
            Receive(chunk);
        }
    }
    if (command.messageChunks.empty()) {
        PostCommand(index + 1);
        return;
    }
    // The client asks for more once the whole message has come.
    bool whole = false;
    {
        // The test and the storing of nextCommand_ share one lock, or an end arriving between them
        // would be missed and the session would stall. Example: the filter withholds all of
        // command 0's chunks, so the bytes end with "+OK\r\n" and nextCommand_ becomes 1; when
        // SendData later delivers the closing dot line, Receive posts command 1.
        const std::lock_guard lock(mutex_);
        whole = received_.ends_with(kEndOfData);
        if (!whole) {
            nextCommand_ = index + 1;
        }
    }
    if (whole) {
        PostCommand(index + 1);
    }
}

void Pop3Download::PostCommand(size_t index) {
    executor_.Post([this, index] { RunCommand(index); });
}

void Pop3Download::Close() {
    {
        const std::lock_guard lock(mutex_);
        if (closing_) {
            return;
        }
        // Makes a second Close return early and stops commands that are already queued.
        closing_ = true;
    }
    // If the executor takes no more tasks, Finish will not run, so the event is set here to keep
    // WaitClosed from waiting in vain.
    if (!executor_.Post([this] { Finish(); })) {
        closed_.Set();
    }
}

void Pop3Download::Finish() {
    const POP3FilterDescriptor& filter = *host_.Filter();
    if (filtered_) {
        if (filter.cancel != nullptr) {
            filter.cancel(Record());
        }
        if (filter.sessionEnd != nullptr) {
            filter.sessionEnd(SessionOfConnection(Record()));
        }
    }
    // Set last, so that whoever waits for the close finds both callbacks finished.
    closed_.Set();
}

void Pop3Download::Receive(const std::string& bytes) {
    std::optional<size_t> next;
    {
        const std::lock_guard lock(mutex_);
        received_ += bytes;
        if (nextCommand_ && received_.ends_with(kEndOfData)) {
            // Emptied as it is taken, so that one message end posts the next command only once.
            next = std::exchange(nextCommand_, std::nullopt);
        }
    }
    receivedChanged_.notify_all();
    if (next) {
        PostCommand(*next);
    }
}

bool Pop3Download::WaitReceivedEnd(const std::string& end,
                                   std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return receivedChanged_.wait_for(lock, timeout, [&] { return received_.ends_with(end); });
}

std::string Pop3Download::Received() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

size_t Pop3Download::FilterAnswers() const {
    const std::lock_guard lock(mutex_);
    return filterAnswers_;
}

void Pop3Download::NoteThread() const {
    if (!executor_.IsCurrentThread()) {
        ++callsOffThread_;
    }
}

int32_t Pop3Download::ReadProperty(uint32_t id, Value* value) const {
    NoteThread();
    // Checked ahead of the known properties, so a script can make even those fail; script_ is
    // const and needs no lock.
    if (script_.unreadableProperties.count(id) != 0) {
        return 1;
    }
    const std::lock_guard lock(mutex_);
    switch (id) {
        case FilterProperty::kSession:
            *value = Value::Word(kSessionTag, script_.sessionId);
            return 0;
        case FilterProperty::kConnectionText:
            *value = Value::String(script_.clientText);
            return 0;
        case FilterProperty::kPop3Command:
            *value = Value::Double(command_);
            return 0;
        case FilterProperty::kPop3Response:
            *value = Value::String(response_);
            return 0;
        default:
            return 1;
    }
}

int32_t Pop3Download::WriteProperty(uint32_t id, const char16_t* text, uint32_t length) {
    NoteThread();
    if (id != FilterProperty::kPop3Response) {
        return 1;
    }
    const std::lock_guard lock(mutex_);
    // Replaces the whole response; a null text empties it whatever the length.
    response_ = text == nullptr ? std::u16string() : std::u16string(text, length);
    return 0;
}

bool Pop3Download::SendResponse() {
    NoteThread();
    std::u16string response;
    {
        const std::lock_guard lock(mutex_);
        // Copied out because Receive locks mutex_ itself, and locking it twice on one thread would
        // deadlock.
        response = response_;
        ++filterAnswers_;
    }
    Receive(WideToUtf8(response));
    return true;
}

bool Pop3Download::SendData(const uint8_t* data, uint32_t length) {
    NoteThread();
    // A null is accepted only with length 0, which adds no bytes.
    if (data == nullptr && length != 0) {
        return false;
    }
    Receive(std::string(reinterpret_cast<const char*>(data), length));
    return true;
}

int32_t Pop3Download::RequestCallback(MailFilterContinuation callback, void* context) {
    if (callback == nullptr || closed_.IsSet()) {
        return kRequestRefused;
    }
    // The callback runs later as a task on the session's thread, not inside this call, so a filter
    // can use it to get back there from a thread of its own.
    return executor_.Post([this, callback, context] { callback(Record(), context); })
               ? 0
               : kRequestRefused;
}

}  // namespace qnd
