// The scroller program: creates the form and runs its messages until the window closes.
#include "Unit1.h"

int main() {
    forms::TApplication& app = forms::Application();
    app.Title = "Scroller";
    sprintal::TForm1 form;
    app.CreateForm(form);
    if (app.Terminated()) return 1;
    return app.Run();
}
