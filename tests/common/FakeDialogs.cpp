/*
 * Answers dialog requests from prepared queues and keeps a record of what was asked. Question,
 * SaveQuestion and FileName store the request first, then take one answer from the front of their
 * own queue or fall back to a fixed default. One mutex guards the records and the queues, and the
 * getters return copies, so a caller can look through them without holding the lock.
 */
#include "tests/common/FakeDialogs.h"

namespace {
// Set by the constructor and cleared by the destructor, so Instance needs a living object.
FakeDialogs* instance = nullptr;
}

FakeDialogs::FakeDialogs() { instance = this; }
FakeDialogs::~FakeDialogs() { instance = nullptr; }
FakeDialogs& FakeDialogs::Instance() { return *instance; }

void FakeDialogs::Message(dialogs::Kind kind, const QString& caption, const QString& text,
                          bool stayOnTop)
{
    std::lock_guard lock(mutex_);
    messages_.push_back({kind, caption, text, stayOnTop});
}

bool FakeDialogs::Question(const QString& text)
{
    std::lock_guard lock(mutex_);
    questions_ << text;
    // With false and true queued, three calls return false, true and then the default true.
    if (answers_.empty()) return true;
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
}

dialogs::SaveChoice FakeDialogs::SaveQuestion(const QString& text)
{
    std::lock_guard lock(mutex_);
    questions_ << text;
    if (saveAnswers_.empty()) return dialogs::SaveChoice::Save;
    const dialogs::SaveChoice answer = saveAnswers_.front();
    saveAnswers_.pop_front();
    return answer;
}

QString FakeDialogs::FileName(bool, const dialogs::FileRequest& request)
{
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    if (names_.empty()) return QString();
    const QString name = names_.front();
    names_.pop_front();
    return name;
}

std::vector<ShownMessage> FakeDialogs::Messages() const
{
    std::lock_guard lock(mutex_);
    return messages_;
}

QStringList FakeDialogs::Questions() const
{
    std::lock_guard lock(mutex_);
    return questions_;
}

std::vector<dialogs::FileRequest> FakeDialogs::FileRequests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

void FakeDialogs::Reset()
{
    std::lock_guard lock(mutex_);
    messages_.clear();
    questions_.clear();
    requests_.clear();
    answers_.clear();
    names_.clear();
    saveAnswers_.clear();
}

void FakeDialogs::AnswerQuestions(std::initializer_list<bool> answers)
{
    std::lock_guard lock(mutex_);
    // Appended behind the answers still waiting, so two calls in a row add up instead of replacing
    // each other.
    answers_.insert(answers_.end(), answers);
}

void FakeDialogs::AnswerFileNames(std::initializer_list<QString> names)
{
    std::lock_guard lock(mutex_);
    names_.insert(names_.end(), names);
}

void FakeDialogs::AnswerSaveQuestions(std::initializer_list<dialogs::SaveChoice> answers)
{
    std::lock_guard lock(mutex_);
    saveAnswers_.insert(saveAnswers_.end(), answers);
}
