#pragma once

// Doubly linked list that recycles its nodes: removed nodes go onto a free chain and are
// reused by later insertions, so a list that reaches a steady size stops allocating.
// No locking.
template <class T> class ZEBList {
public:
    struct Node {
        T value{};
        Node* next = nullptr;
        Node* previous = nullptr;
    };

    ZEBList() = default;
    ZEBList(const ZEBList& other) {
        for (const Node* n = other.m_head; n != nullptr; n = n->next) {
            pushBack(n->value);
        }
    }
    ZEBList& operator=(const ZEBList& other) {
        if (this != &other) {
            clear();
            for (const Node* n = other.m_head; n != nullptr; n = n->next) {
                pushBack(n->value);
            }
        }
        return *this;
    }
    virtual ~ZEBList() {
        deleteChain(m_head);
        m_head = m_tail = nullptr;
        deleteChain(m_ownFree);
        m_ownFree = nullptr;
    }

    // Lets this list take and return nodes through another list's free chain.
    void useFreeChainOf(ZEBList& other) { m_free = other.m_free; }

    void pushBack(const T& value) {
        Node* node = takeFreeNode();
        node->value = value;
        node->next = nullptr;
        node->previous = m_tail;
        if (m_tail != nullptr) {
            m_tail->next = node;
        } else {
            m_head = node;
        }
        m_tail = node;
    }

    void pushFront(const T& value) {
        Node* node = takeFreeNode();
        node->value = value;
        node->previous = nullptr;
        node->next = m_head;
        if (m_head != nullptr) {
            m_head->previous = node;
        } else {
            m_tail = node;
        }
        m_head = node;
    }

    bool popFront() {
        if (m_head == nullptr) {
            return false;
        }
        Node* node = m_head;
        unlink(node);
        giveFreeNode(node);
        return true;
    }

    bool popBack() {
        if (m_tail == nullptr) {
            return false;
        }
        Node* node = m_tail;
        unlink(node);
        giveFreeNode(node);
        return true;
    }

    // Unlinks the node at position and advances position to the next node (none after the
    // tail).
    bool remove(Node*& position) {
        if (m_head == nullptr || position == nullptr) {
            return false;
        }
        if (m_head == m_tail && position != m_head) {
            return false;
        }
        Node* node = position;
        position = node->next;
        unlink(node);
        giveFreeNode(node);
        return true;
    }

    // First node holding value; on a miss false and out at the head.
    bool findNode(const T& value, Node*& out) const {
        for (Node* n = m_head; n != nullptr; n = n->next) {
            if (n->value == value) {
                out = n;
                return true;
            }
        }
        out = m_head;
        return false;
    }

    // Moves all used nodes onto the free chain at once.
    void clear() {
        if (m_head == nullptr) {
            return;
        }
        m_tail->next = *m_free;
        *m_free = m_head;
        m_head = m_tail = nullptr;
    }

    bool isEmpty() const { return m_head == nullptr; }
    int count() const {
        int n = 0;
        for (const Node* node = m_head; node != nullptr; node = node->next) {
            ++n;
        }
        return n;
    }

    Node* head() const { return m_head; }
    Node* tail() const { return m_tail; }

    class const_iterator {
    public:
        explicit const_iterator(const Node* n) : m_node(n) {}
        const T& operator*() const { return m_node->value; }
        const T* operator->() const { return &m_node->value; }
        const_iterator& operator++() {
            m_node = m_node->next;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_node == o.m_node; }
        bool operator!=(const const_iterator& o) const { return m_node != o.m_node; }

    private:
        const Node* m_node;
    };
    const_iterator begin() const { return const_iterator(m_head); }
    const_iterator end() const { return const_iterator(nullptr); }

private:
    Node* takeFreeNode() {
        Node* node = *m_free;
        if (node != nullptr) {
            *m_free = node->next;
            return node;
        }
        return new Node();
    }
    void giveFreeNode(Node* node) {
        node->previous = nullptr;
        node->next = *m_free;
        *m_free = node;
    }
    void unlink(Node* node) {
        if (node->previous != nullptr) {
            node->previous->next = node->next;
        } else {
            m_head = node->next;
        }
        if (node->next != nullptr) {
            node->next->previous = node->previous;
        } else {
            m_tail = node->previous;
        }
        node->next = node->previous = nullptr;
    }
    static void deleteChain(Node* n) {
        while (n != nullptr) {
            Node* next = n->next;
            delete n;
            n = next;
        }
    }

    Node* m_ownFree = nullptr;
    Node** m_free = &m_ownFree;
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
};
