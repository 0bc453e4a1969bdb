#pragma once

struct CUpdateHint;
enum class Hint : int;

// A view of the document. UpdateAllViews calls every registered observer but the sender, in turn.
class DocumentObserver
{
public:
    virtual ~DocumentObserver() = default;

    virtual void OnUpdate(DocumentObserver* sender, Hint hint, CUpdateHint* hintObject) = 0;
};
