#pragma once
// Stack of matrices used while nested mapped items are walked: push, compose into top, use, pop.
// Never empty between operations: the constructor pushes the identity and reset leaves one.
#include <cassert>
#include <deque>
#include <stack>

#include "math/matrix.h"

namespace OpenGL {

using OglTransformMatrix = Matrix;

class MatrixStack {
 public:
  MatrixStack() { stack_.push(OglTransformMatrix()); }

  // The top matrix, for composing in place. The stack must not be empty.
  OglTransformMatrix& top() {
    assert(!stack_.empty());
    return stack_.top();
  }
  void push() {
    assert(!stack_.empty());
    stack_.push(stack_.top());
  }
  // Removes the top; nothing on an empty stack.
  void pop() {
    if (!stack_.empty()) stack_.pop();
  }
  // Pops down to one matrix and sets it to the identity.
  void reset() {
    while (stack_.size() > 1) stack_.pop();
    if (stack_.empty()) stack_.push(OglTransformMatrix());
    stack_.top().set_identity();
  }
  unsigned size() const { return unsigned(stack_.size()); }

 private:
  std::stack<OglTransformMatrix, std::deque<OglTransformMatrix>> stack_;
};

}  // namespace OpenGL
