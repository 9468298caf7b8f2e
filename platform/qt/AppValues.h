#pragma once

class TCellEdit;

// The penalty settings that every new document starts with, as the settings file keeps them: three
// method flags and the coefficient.
struct PenaltyDefaultsRecord {
    int DynamicFlag = 1;
    int StaticFlag = 0;
    int NearestNeighbourFlag = 0;
    double Coefficient = 0.15;

    // The method the flags choose, numbered as the engine numbers penalty methods (0 static,
    // 1 dynamic, 2 nearest neighbour): dynamic wins over static, and with neither set the method is
    // nearest neighbour whatever its own flag says.
    int Method() const { return DynamicFlag ? 1 : StaticFlag ? 0 : 2; }
    // Clears all three flags and sets the one of `method`.
    void SetMethod(int method)
    {
        DynamicFlag = method == 1;
        StaticFlag = method == 0;
        NearestNeighbourFlag = method == 2;
    }
};

// Values the whole interactive program shares: the application fills them at start, views and
// dialogs read them. They live below the views so that no view has to reach up into the application.
struct AppValues {
    int CharWidth = 8;          // average character width of the screen font, pixels
    int CharHeight = 16;        // (character height + external leading) × 1.35, pixels
    PenaltyDefaultsRecord PenaltyDefaults;
    int NewPredictionRows = 10; // rows of a new prediction set
    int NextChildIcon = 0;      // small icon of the next MDI child; taken and reset by that child
    int CommentWidth = 20;      // width of the comment column of model vectors views, characters
    TCellEdit* CellEdit = nullptr; // the one cell editor on the tool bar, shared by all grids
};

// The program's one set of shared values.
AppValues& App();
