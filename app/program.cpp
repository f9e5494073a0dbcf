/*
 * Builds the members in their declaration order, so m_willWindows exists before m_mainMenu takes a
 * reference to it.
 */
#include "program.h"

#include "panel_button.h"
#include "will_window_factory.h"

Program::Program()
    : m_printer(m_desktop.services(), m_particulars, &m_paper)
    , m_willWindows(willWindowFactory(m_desktop.services(), m_particulars, m_printer, &m_paper))
    , m_mainMenu(m_desktop.services(), m_willWindows, m_particulars)
{
    PanelButton::installAccessibility();
}
