#include "outside/host/SchemaFake.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "outside/host/FakeHost.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

// The constructor registers these in this order, so their type identifiers are consecutive and
// come before those of classes defined later.
const char16_t* const kHostClasses[] = {
    u"Halvorn.Class.HTTPSession",
    u"Halvorn.Class.HTTPRequestMessage",
    u"Halvorn.Class.HTTPResponseMessage",
    u"Halvorn.Class.SMTPSession",
    u"Halvorn.Class.SMTPEnvelope",
    u"Halvorn.Class.SMTPMessage",
    u"Halvorn.Class.POP3ProxySession",
    u"Halvorn.Class.UDBUser",
    u"CWWWService",
    u"HVSMTPServer",
};

std::u16string TextOf(const char16_t* text) {
    // A string cannot be constructed from a null pointer, so null becomes an empty text here.
    return text == nullptr ? u"" : text;
}

void Record(const char* entry, std::vector<std::u16string> texts = {}) {
    FakeHost::Active()->Log().Record(std::string("Schema::") + entry, std::move(texts));
}

bool IsTrueText(std::u16string_view text) {
    // A text other than "true" counts by its leading number: "2" and "0.5x" are true, while "0"
    // and "yes" are false because both parse as 0.
    return EqualsNoCase(text, u"true") || std::strtod(WideToUtf8(text).c_str(), nullptr) != 0;
}

void SkipBlanks(std::string_view& rest) {
    // The cast is needed because isspace is undefined for negative values, which bytes of UTF-8
    // text can have where char is signed.
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) {
        rest.remove_prefix(1);
    }
}

bool Take(std::string_view& rest, std::string_view expected) {
    // On a mismatch the remaining text is left as it was, so the caller can try something else.
    if (!rest.starts_with(expected)) {
        return false;
    }
    rest.remove_prefix(expected.size());
    return true;
}

// Takes the two texts with blanks around and between them, or nothing when the first is absent.
bool TakeJoined(std::string_view& rest, std::string_view first, std::string_view second) {
    SkipBlanks(rest);
    if (!Take(rest, first)) {
        // The pair is optional, so its absence is a success. Once the first text has been taken, a
        // missing second one makes the result false.
        return true;
    }
    SkipBlanks(rest);
    const bool taken = Take(rest, second);
    SkipBlanks(rest);
    return taken;
}

// Letters, digits and underscores from the start.
std::string_view TakeWord(std::string_view& rest) {
    size_t length = 0;
    while (length < rest.size() &&
           (std::isalnum(static_cast<unsigned char>(rest[length])) || rest[length] == '_')) {
        ++length;
    }
    const std::string_view word = rest.substr(0, length);
    rest.remove_prefix(length);
    return word;
}

// The list name and the variable of `Data.GetList("NAME").Contains(Variable)`, the expression
// standing alone or between empty quoted literals.
bool ParseListTest(const std::u16string& expression, std::string& list, std::string& variable) {
    // The views below all point into this string, so it must live until the results are copied out
    // at the end.
    const std::string text = WideToUtf8(expression);
    std::string_view rest = text;
    // For `"" + Data.GetList("Blocked").Contains(Host) + ""` this takes the leading literal and
    // plus sign, then the text up to the list name. The steps below yield Blocked and Host, and
    // the trailing pair leaves nothing over. Either pair of empty literals may be missing without
    // the other.
    if (!TakeJoined(rest, "\"\"", "+") || !Take(rest, "Data.GetList(\"")) {
        return false;
    }
    const size_t quote = rest.find('"');
    if (quote == std::string_view::npos) {
        return false;
    }
    const std::string_view name = rest.substr(0, quote);
    // The closing quote stays in place, since the next expected text begins with it.
    rest.remove_prefix(quote);
    if (!Take(rest, "\").Contains(")) {
        return false;
    }
    const std::string_view word = TakeWord(rest);
    // Anything left after the optional trailing pair refuses the whole expression, so a longer one
    // is not accepted by its beginning.
    if (word.empty() || !Take(rest, ")") || !TakeJoined(rest, "+", "\"\"") || !rest.empty()) {
        return false;
    }
    // Both outputs are written only here, so a refused expression leaves them unchanged.
    list = name;
    variable = word;
    return true;
}

SchemaProvider QND_HOSTCALL RegisterProviderEntry(const char16_t* name) {
    Record("RegisterProvider", {TextOf(name)});
    return SchemaFake::Current().RegisterProvider(TextOf(name));
}

uint32_t QND_HOSTCALL GetTypeIdEntry(const char16_t* className) {
    Record("GetTypeId", {TextOf(className)});
    return SchemaFake::Current().TypeIdOf(TextOf(className));
}

uint32_t QND_HOSTCALL EvaluateEntry(const char16_t* expression, SchemaEvaluationRequest* request) {
    Record("Evaluate", {TextOf(expression)});
    return SchemaFake::Current().Evaluate(TextOf(expression), *request);
}

const Value* QND_HOSTCALL ConvertValueEntry(const Value* value, uint32_t type) {
    Record("ConvertValue");
    // The caller gets a pointer, so the result has to outlive the call. It stays valid until the
    // next conversion on the same thread, and threads do not overwrite each other's results.
    thread_local Value converted;
    converted = SchemaFake::Convert(*value, type);
    return &converted;
}

SchemaClass QND_HOSTCALL DefineClassEntry(SchemaProvider provider, LocalizedName name,
                                          uint32_t baseType, uint32_t) {
    Record("DefineClass", {TextOf(name.name)});
    return SchemaFake::Current().DefineClass(provider, TextOf(name.name), baseType);
}

SchemaClass QND_HOSTCALL GetClassEntry(uint32_t typeId) {
    Record("GetClass");
    return SchemaFake::Current().ClassOf(typeId);
}

uint32_t QND_HOSTCALL AddMemberEntry(SchemaProvider provider, SchemaClass cls, LocalizedName name,
                                     uint32_t access, uint32_t memberType, uint32_t,
                                     SchemaMemberAccessor accessor, int32_t fieldOffset,
                                     const char16_t* defaultText) {
    Record("AddMember", {TextOf(name.name)});
    SchemaFake::Current().AddMember({provider, cls, TextOf(name.name), access, memberType, accessor,
                                     fieldOffset, TextOf(defaultText)});
    return 0;
}

SchemaRuntime QND_HOSTCALL CreateRuntimeEntry() {
    Record("CreateRuntime");
    return SchemaFake::Current().CreateRuntime();
}

uint8_t QND_HOSTCALL CompileEntry(SchemaRuntime runtime, const char16_t* expression,
                                  TextObject* error) {
    Record("Compile", {TextOf(expression)});
    return SchemaFake::Current().Compile(runtime, TextOf(expression), *error) ? 1 : 0;
}

uint32_t QND_HOSTCALL RunEntry(SchemaRuntime runtime, SchemaEvaluationRequest* request) {
    Record("Run");
    return SchemaFake::Current().Run(runtime, *request);
}

// A field member of a script object: a signed 32-bit number or a text object at its offset.
SchemaFake::MemberAccess AccessField(const Value& object, const SchemaFake::MemberRecord& member,
                                     uint32_t access, const Value* newValue) {
    SchemaFake::MemberAccess answer;
    unsigned char* const field =
        static_cast<unsigned char*>(object.AsPointer()) + member.fieldOffset;
    if (access == kMemberWrite && newValue != nullptr) {
        if (member.memberType == ValueType::kRefText) {
            reinterpret_cast<TextObject*>(field)->Assign(
                SchemaFake::Convert(*newValue, ValueType::kString).AsString());
        } else {
            const double number = SchemaFake::Convert(*newValue, ValueType::kDouble).AsDouble();
            // A number the field cannot hold is refused, as a script host refuses a bad type.
            if (!(number > std::numeric_limits<int32_t>::min() - 1.0 &&
                  number < std::numeric_limits<int32_t>::max() + 1.0)) {
                answer.error = u"The number does not fit the member";
                return answer;
            }
            const auto whole = static_cast<int32_t>(number);
            std::memcpy(field, &whole, sizeof whole);
        }
    } else if (member.memberType == ValueType::kRefText) {
        answer.result = Value::String(reinterpret_cast<const TextObject*>(field)->View());
    } else {
        answer.result = Value::Double(LoadField<int32_t>(field, 0));
    }
    answer.status = kAccessorSuccess;
    return answer;
}

}  // namespace

SchemaFake::SchemaFake() {
    for (const char16_t* name : kHostClasses) {
        // Host classes have no provider and no base type. No lock is needed, as no other thread
        // can know the object yet.
        AddClass({name, nextTypeId_++, nullptr, ValueType::kEmpty});
    }
}

void SchemaFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[Schema::kRegisterProvider] = EntryOf(&RegisterProviderEntry);
    entries[Schema::kGetTypeId] = EntryOf(&GetTypeIdEntry);
    entries[Schema::kEvaluate] = EntryOf(&EvaluateEntry);
    entries[Schema::kConvertValue] = EntryOf(&ConvertValueEntry);
    entries[Schema::kDefineClass] = EntryOf(&DefineClassEntry);
    entries[Schema::kGetClass] = EntryOf(&GetClassEntry);
    entries[Schema::kAddMember] = EntryOf(&AddMemberEntry);
    entries[Schema::kCreateRuntime] = EntryOf(&CreateRuntimeEntry);
    entries[Schema::kCompile] = EntryOf(&CompileEntry);
    entries[Schema::kRun] = EntryOf(&RunEntry);
}

void SchemaFake::SetDataList(const std::u16string& name, std::vector<std::u16string> items) {
    const std::lock_guard lock(mutex_);
    dataLists_[name] = std::move(items);
}

void SchemaFake::FailEvaluations(const std::u16string& message) {
    const std::lock_guard lock(mutex_);
    // From here on Evaluate fails with this message before it looks at the expression, and so does
    // Run; Compile is not affected.
    failEvaluations_ = true;
    failureMessage_ = message;
}

std::vector<std::u16string> SchemaFake::Providers() const {
    const std::lock_guard lock(mutex_);
    return providers_;
}

std::vector<SchemaFake::MemberRecord> SchemaFake::Members() const {
    const std::lock_guard lock(mutex_);
    return members_;
}

const SchemaFake::ClassRecord* SchemaFake::FindClass(const std::u16string& name) const {
    const std::lock_guard lock(mutex_);
    for (const ClassRecord& record : classes_) {
        if (EqualsNoCase(record.name, name)) {
            // The pointer is used after the lock is released, so classes_ must keep its elements
            // in place when it grows. Of several classes with the same name, the first wins.
            return &record;
        }
    }
    return nullptr;
}

const SchemaFake::ClassRecord& SchemaFake::RecordOf(SchemaClass cls) {
    // A class handle is simply the address of its record, as AddClass and ClassOf hand it out.
    return *reinterpret_cast<const ClassRecord*>(cls);
}

std::optional<SchemaFake::MemberRecord> SchemaFake::FindMember(uint32_t typeId,
                                                               const std::u16string& name) const {
    // ClassOf locks mutex_ itself, so it has to finish before the lock below is taken.
    const SchemaClass cls = ClassOf(typeId);
    const std::lock_guard lock(mutex_);
    for (const MemberRecord& member : members_) {
        // The null check keeps an unknown type from matching a member that was added with a null
        // class.
        if (cls != nullptr && member.cls == cls && EqualsNoCase(member.name, name)) {
            return member;
        }
    }
    return std::nullopt;
}

SchemaFake::MemberAccess SchemaFake::AccessMember(const Value& object, const std::u16string& member,
                                                  uint32_t access, const Value* newValue) const {
    // A script object's tag is the type identifier of its class, which is how the member is found.
    const std::optional<MemberRecord> found = FindMember(object.Tag(), member);
    if (!found) {
        return {kAccessorFailure, Value(), u"no member " + member};
    }
    // A member without an accessor is a plain field, read or written directly in the object's
    // memory.
    if (found->accessor == nullptr) {
        return AccessField(object, *found, access, newValue);
    }
    SchemaEvaluationRequest request;
    // The accessor finds the object as the first argument and, when there is one, the new value as
    // the second.
    request.arguments.Append(object);
    if (newValue != nullptr) {
        request.arguments.Append(*newValue);
    }
    request.access = access;
    // FindMember returned a copy and released the lock, so the accessor is free to call back into
    // the schema.
    const uint32_t returned = found->accessor(&request);
    if (returned != request.status) {
        FakeHost::ReportFault("a member accessor returned a status it did not store");
    }
    // After a mismatch is reported, the stored status is still the one passed on, not the returned
    // one.
    return {request.status, request.result, request.error.Str()};
}

SchemaProvider SchemaFake::RegisterProvider(const std::u16string& name) {
    const std::lock_guard lock(mutex_);
    providers_.push_back(name);
    // The handle is the provider's position counted from 1, so it is never null. A name registered
    // twice gets two handles.
    return reinterpret_cast<SchemaProvider>(providers_.size());
}

uint32_t SchemaFake::TypeIdOf(const std::u16string& className) const {
    const ClassRecord* const record = FindClass(className);
    return record == nullptr ? ValueType::kEmpty : record->typeId;
}

SchemaClass SchemaFake::ClassOf(uint32_t typeId) const {
    const std::lock_guard lock(mutex_);
    for (const ClassRecord& record : classes_) {
        if (record.typeId == typeId) {
            // The cast is needed because the method is const while the handle type is not; the
            // handle equals the one AddClass returned for this record.
            return reinterpret_cast<SchemaClass>(const_cast<ClassRecord*>(&record));
        }
    }
    return nullptr;
}

SchemaClass SchemaFake::DefineClass(SchemaProvider provider, const std::u16string& name,
                                    uint32_t baseType) {
    const std::lock_guard lock(mutex_);
    return AddClass({name, nextTypeId_++, provider, baseType});
}

SchemaClass SchemaFake::AddClass(ClassRecord record) {
    // The caller must hold mutex_, except during construction. The handle is the new element's
    // address, so records must not be moved or erased while handles are in use.
    classes_.push_back(std::move(record));
    return reinterpret_cast<SchemaClass>(&classes_.back());
}

void SchemaFake::AddMember(MemberRecord member) {
    const std::lock_guard lock(mutex_);
    members_.push_back(std::move(member));
}

uint32_t SchemaFake::Evaluate(const std::u16string& expression,
                              SchemaEvaluationRequest& request) const {
    const auto fail = [&request](const std::u16string& message) {
        request.error.Assign(message);
        return Schema::kStatusFailure;
    };
    std::string list;
    std::string variable;
    // The lock is held to the end because the list's items are read in place. Convert is static
    // and takes no lock, so it can be called meanwhile.
    const std::lock_guard lock(mutex_);
    if (failEvaluations_) {
        return fail(failureMessage_);
    }
    if (!ParseListTest(expression, list, variable)) {
        return fail(u"cannot evaluate " + expression);
    }
    const auto items = dataLists_.find(Utf8ToWide(list));
    if (items == dataLists_.end()) {
        return fail(u"no data list " + Utf8ToWide(list));
    }
    const Value* argument = nullptr;
    for (const Value& value : request.arguments) {
        if (EqualsNoCase(value.Name().View(), Utf8ToWide(variable))) {
            // The loop does not stop at a match, so the last of several arguments with the same
            // name counts.
            argument = &value;
        }
    }
    if (argument == nullptr) {
        return fail(u"no variable " + Utf8ToWide(variable));
    }
    bool contained = false;
    for (const std::u16string& item : items->second) {
        contained = contained || EqualsNoCase(item, argument->AsString());
    }
    // The caller chooses the type: a match is true as a Bool and 1 as a Double.
    request.result = Convert(Value::Bool(contained), request.resultType);
    return 0;
}

SchemaRuntime SchemaFake::CreateRuntime() {
    const std::lock_guard lock(mutex_);
    if (failRuntimeCreation_) {
        return nullptr;
    }
    // Handles start at 1, so that null can stand for a failed creation. The size gives a fresh
    // number only as long as runtimes are never erased.
    const uintptr_t handle = runtimes_.size() + 1;
    // Indexing creates the entry with an empty expression, which makes the runtime known to
    // Compile. Run before a successful Compile therefore fails, because an empty expression does
    // not parse.
    runtimes_[handle];
    return reinterpret_cast<SchemaRuntime>(handle);
}

bool SchemaFake::Compile(SchemaRuntime runtime, const std::u16string& expression,
                         TextObject& error) {
    std::string list;
    std::string variable;
    const std::lock_guard lock(mutex_);
    const auto found = runtimes_.find(reinterpret_cast<uintptr_t>(runtime));
    // Only the form is checked and the parsed names are dropped; a missing list or variable shows
    // up when the expression is run. A refused expression leaves the one compiled before it in
    // place.
    if (found == runtimes_.end() || !ParseListTest(expression, list, variable)) {
        error.Assign(u"cannot compile " + expression);
        return false;
    }
    found->second = expression;
    return true;
}

uint32_t SchemaFake::Run(SchemaRuntime runtime, SchemaEvaluationRequest& request) const {
    std::u16string expression;
    {
        const std::lock_guard lock(mutex_);
        const auto found = runtimes_.find(reinterpret_cast<uintptr_t>(runtime));
        if (found != runtimes_.end()) {
            expression = found->second;
        }
    }
    return Evaluate(expression, request);
}

Value SchemaFake::Convert(const Value& value, uint32_t type) {
    if (value.Tag() == type) {
        return value;
    }
    // Values of other types are not put through ToString; their raw word is written as decimal
    // digits, and an empty value gives an empty text.
    const bool known = value.Tag() == ValueType::kBool || value.Tag() == ValueType::kDouble ||
                       value.Tag() == ValueType::kString;
    switch (type) {
        case ValueType::kString: {
            if (known) {
                return Value::String(value.ToString());
            }
            const std::string digits = std::to_string(value.AsWord());
            return Value::String(value.IsEmpty() ? u"" : Utf8ToWide(digits));
        }
        case ValueType::kBool:
            if (value.Tag() == ValueType::kString) {
                return Value::Bool(IsTrueText(value.AsString()));
            }
            return Value::Bool(value.Tag() == ValueType::kDouble ? value.AsDouble() != 0
                                                                 : value.AsWord() != 0);
        case ValueType::kDouble:
            if (value.Tag() == ValueType::kString) {
                // A text that does not start with a number gives 0, as strtod returns when it
                // converts nothing.
                return Value::Double(std::strtod(WideToUtf8(value.AsString()).c_str(), nullptr));
            }
            return Value::Double(value.Tag() == ValueType::kBool
                                     ? (value.AsBool() ? 1 : 0)
                                     : static_cast<double>(value.AsWord()));
        default:
            // Nothing is converted for other types: the raw word is carried over under the
            // requested tag.
            return Value::Word(type, value.AsWord());
    }
}

}  // namespace qnd
