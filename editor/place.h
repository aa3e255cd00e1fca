// Placing and deleting objects in the level.
#pragma once

// Step 7 of the pass: in delete mode highlight the object under the pointer
// and delete on a left click; otherwise place the tool's object on a left
// click in the view.
void edit_level();
// Places the current tool's object at P (an enemy then takes its two
// stops; a block held down paints more along the pointer's way).
void place_object();
// Highlights the first object under the pointer with an index other than
// LastIdent, in each array in turn, setting LastIdent and DeleteType.
void highlight_object();
// Removes the object that LastIdent and DeleteType name and redraws.
void delete_object();
// Takes the tool and kind of the object drawn topmost under the pointer
// (the eyedropper); nothing changes where there is none.
void pick_object();
