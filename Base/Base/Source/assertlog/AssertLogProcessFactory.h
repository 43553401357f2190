#pragma once

#include <atomic>

namespace zeb::assertlog {

// Makes the node's assert log: a local process, or the assert-log service when the node is
// on the network. The log's table comes with the log layer; until then the factory records
// the form the start-up chose, and assertions go only to the assert handler's own queue.
class AssertLogProcessFactory {
public:
    enum class Form { None, Process, Service };

    static AssertLogProcessFactory& instance();

    // Once each; a second start of either form is an assertion and changes nothing.
    void startProcess();
    void startService();
    Form form() const { return m_form.load(); }
    bool isAvailable() const { return false; }

    void resetForTest() { m_form.store(Form::None); }

private:
    AssertLogProcessFactory() = default;
    void start(Form form);
    std::atomic<Form> m_form{Form::None};
};

} // namespace zeb::assertlog
