#pragma once

// The core's message boxes shown through the message-box hook.

#include "project/IMessageService.h"

class QWidget;

class CQtMessageService : public CIMessageService
{
public:
    // The boxes are shown over parent (none: without owner).
    explicit CQtMessageService(QWidget* parent = nullptr) : m_parent(parent) {}

    void SetParent(QWidget* parent) { m_parent = parent; }
    QWidget* GetParent() const { return m_parent; }

    // The default button is the first of the set (OK or Yes).
    Answer ShowMessage(std::string_view text, Icon icon, Buttons buttons) override;
    Answer ShowMessage(std::string_view text, std::string_view caption, Icon icon, Buttons buttons,
                       Answer defaultAnswer) override;

private:
    QWidget* m_parent;
};
