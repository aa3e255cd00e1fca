// The question in the tool bar row and its answer.
#include "editor/question.h"

#include <allegro.h>

#include "editor/state.h"
#include "editor/toolbar.h"
#include "level/globals.h"
#include "shell/keycodes.h"

// Holds one pending question: ask() stores the text and both answers, and question_key() matches
// gKey against them and runs the chosen one.
int Asking = 0;

// The question and what its answers do.
static const char *Text = "";
static void (*Yes)() = nullptr;
static void (*No)() = nullptr;

void show_question()
{
    rectfill(Canvas, 0, 0, 319, 7, 0);
    textout_ex(Canvas, font, Text, 0, 0, 240, 0);
}

void ask(const char *text, void (*yes)(), void (*no)())
{
    Text = text;
    Yes = yes;
    No = no;
    Asking = 1;
    show_question();
}

void drop_question()
{
    Asking = 0;
    restore_tool_bar();
}

void question_key()
{
    const int c = gKey & 0xFF;
    void (*answer)() = nullptr;
    if (c == 'y' || c == 'Y')
        answer = Yes;
    else if (c == 'n' || c == 'N' || gKey == KeyEscape)
        answer = No;
    else
        return;
    // Dropped before the answer runs, so that an answer which calls ask() leaves its new question
    // standing instead of having it cleared at once.
    drop_question();
    if (answer) answer();
}
