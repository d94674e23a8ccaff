// Scripted dialogs for tests: messages are recorded, questions and file dialogs are
// answered from queues (OK and "cancelled" when a queue is empty).
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/Dialogs.h"

struct ShownMessage {
    dialogs::Kind Kind;
    QString Caption;
    QString Text;
    bool StayOnTop;
};

class FakeDialogs : public dialogs::Backend {
public:
    FakeDialogs();
    ~FakeDialogs() override;
    static FakeDialogs& Instance();

    void Message(dialogs::Kind kind, const QString& caption, const QString& text,
                 bool stayOnTop) override;
    bool Question(const QString& text) override;
    // Recorded with the questions; answered from its own queue, Save when it is empty.
    dialogs::SaveChoice SaveQuestion(const QString& text) override;
    QString FileName(bool save, const dialogs::FileRequest& request) override;

    // Recorded since the last Reset.
    std::vector<ShownMessage> Messages() const;
    QStringList Questions() const;
    std::vector<dialogs::FileRequest> FileRequests() const;
    void Reset();

    void AnswerQuestions(std::initializer_list<bool> answers);
    void AnswerFileNames(std::initializer_list<QString> names);
    void AnswerSaveQuestions(std::initializer_list<dialogs::SaveChoice> answers);

private:
    mutable std::mutex mutex_;
    std::vector<ShownMessage> messages_;
    QStringList questions_;
    std::vector<dialogs::FileRequest> requests_;
    std::deque<bool> answers_;
    std::deque<QString> names_;
    std::deque<dialogs::SaveChoice> saveAnswers_;
};
