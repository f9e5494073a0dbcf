#pragma once

class QWidget;

/// What a screen reader meets of a window's controls: everything but what
/// only decorates it. A title's shadow, the letters of a logo drawn apart, a
/// picture beside a title and a hidden box that only carries a font say
/// nothing a person needs, or say it twice.
namespace spoken_children {

/// Lets the parent leave some of its children out of what assistive
/// technology meets; to be called as the parent is made, before anything
/// asks for its accessible interface.
void mayLeaveOut(QWidget *parent);
/// Leaves the child out of its parent's children for assistive technology.
/// Its parent must have been made to leave children out.
void leaveOut(QWidget *child);
/// Whether the child is left out.
bool isLeftOut(const QWidget *child);

} // namespace spoken_children
